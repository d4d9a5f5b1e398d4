// WebDriver support for end-to-end tests. Built only with RW2_AUTOMATION; every other build
// gets the empty stand-ins below, so the shipped program holds none of it.
#pragma once

#include <string>

namespace rw2::automation {

#ifdef RW2_AUTOMATION
inline constexpr bool kBuilt = true;

// The folder RW2_DOWNLOAD_FOLDER names, which takes downloads without a dialog (WebDriver
// cannot drive one); empty when unset.
std::wstring download_folder();
#else
inline constexpr bool kBuilt = false;
inline std::wstring download_folder() {
    return {};
}
#endif

}  // namespace rw2::automation
