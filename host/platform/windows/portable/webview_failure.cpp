#include "webview_failure.hpp"

namespace rw2::windows {
namespace {

// HRESULT_FROM_WIN32 of a Win32 error code.
constexpr std::uint32_t from_win32(std::uint32_t error) {
    return 0x80070000u | (error & 0xFFFFu);
}

}  // namespace

WebViewFailure classify_webview_failure(std::uint32_t hresult) {
    switch (hresult) {
        case from_win32(2):     // ERROR_FILE_NOT_FOUND: the loader found no runtime
        case from_win32(3):     // ERROR_PATH_NOT_FOUND
        case from_win32(1150):  // ERROR_OLD_WIN_VERSION: no runtime for this Windows
            return WebViewFailure::MissingRuntime;
        case 0x80070005u:  // E_ACCESSDENIED
            return WebViewFailure::NoAccess;
        case from_win32(112):  // ERROR_DISK_FULL
        case from_win32(39):   // ERROR_HANDLE_DISK_FULL
            return WebViewFailure::DiskFull;
        case from_win32(5023):  // ERROR_INVALID_STATE
            return WebViewFailure::InUse;
        case 0x80004004u:  // E_ABORT
            return WebViewFailure::WindowClosed;
        default:
            return WebViewFailure::Other;
    }
}

bool worth_retrying(WebViewFailure failure) {
    return failure != WebViewFailure::InUse && failure != WebViewFailure::WindowClosed &&
           failure != WebViewFailure::MissingRuntime;
}

}  // namespace rw2::windows
