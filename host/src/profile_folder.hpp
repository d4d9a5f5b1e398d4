#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace rw2 {

// Why a folder cannot hold the profile, in words (a file in the way, no permission, …).
using ProfileFolderProblem = std::string;

// Creates `folder` and its parents as needed and checks that this user can write in it.
// Returns the problem when it cannot hold the profile; nothing when it can.
[[nodiscard]] std::optional<ProfileFolderProblem> prepare_profile_folder(
    const std::filesystem::path& folder);

// A copy of the profile in `folder`, which this user can read but not write, in a new folder
// below `scratch` under the same name, for the web view to work on for one run: what is stored
// stays in view, and nothing changes on the disk that cannot be written. Nothing when the copy
// cannot be made; `remove_profile_copy` removes it again.
std::optional<std::filesystem::path> copy_profile_for_reading(const std::filesystem::path& folder,
                                                              const std::filesystem::path& scratch);
void remove_profile_copy(const std::filesystem::path& copy);

// Removes the copies below `scratch` whose owner process has ended, left behind by runs that
// were killed before they could remove their own. `owner_running` tells whether the process
// with an id is still running; copies of running owners stay.
void remove_stale_profile_copies(const std::filesystem::path& scratch,
                                 const std::function<bool(long process_id)>& owner_running);

}  // namespace rw2
