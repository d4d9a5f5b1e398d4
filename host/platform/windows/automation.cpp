/*
 * Looks up the test downloads' destination in the environment at each call.
 */
#include "automation.hpp"

#include <cstdlib>

namespace rw2::automation {

std::wstring download_folder() {
    const wchar_t* folder = _wgetenv(L"RW2_DOWNLOAD_FOLDER");
    return folder ? folder : L"";
}

}  // namespace rw2::automation
