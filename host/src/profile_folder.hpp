#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rw2 {

// Creates `folder` and its parents as needed and checks that this user can write in it.
// Returns why it cannot hold the profile (a file in the way, no permission, …), or nothing.
std::optional<std::string> prepare_profile_folder(const std::filesystem::path& folder);

}  // namespace rw2
