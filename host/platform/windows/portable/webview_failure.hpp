#pragma once
// What a failed start of the web view means for the player, told apart by its result code.
#include <cstdint>

namespace rw2::windows {

enum class WebViewFailure {
    MissingRuntime,  // no runtime for this user
    NoAccess,        // the user data folder may not be written
    DiskFull,
    InUse,         // the user data folder is used by a runtime started with other options
    WindowClosed,  // the window went before its view was ready: a normal close
    Other,
};

WebViewFailure classify_webview_failure(std::uint32_t hresult);

// Controller creation is worth another try after this failure (the runtime's documentation
// advises retrying, except when the folder is in use; a closed window needs no view).
bool worth_retrying(WebViewFailure failure);

}  // namespace rw2::windows
