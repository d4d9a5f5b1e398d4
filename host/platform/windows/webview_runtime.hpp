#pragma once

#include <WebView2.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "com.hpp"
#include "environment_options.hpp"

namespace rw2::windows {

// What an asynchronous call of the web view delivers. Shared with its handler, which may
// outlive the caller's wait (a quit request ends the wait early).
template <typename T>
struct Completion {
    HRESULT result = E_PENDING;
    ComPtr<T> value;
    bool done() const { return result != E_PENDING; }
};

// Pumps this thread's messages until `done` holds: the web view answers its asynchronous
// calls through them. A quit request met on the way is posted again for the real loop.
void pump_messages_until(const std::function<bool()>& done);

// The runtime's environment for `user_data_folder`, with the private schemes registered.
// Throws WebViewUnavailable when the loader or the runtime is missing, WebViewFailed when
// the runtime refuses.
ComPtr<ICoreWebView2Environment> create_environment(const std::filesystem::path& user_data_folder,
                                                    std::vector<CustomScheme> schemes);

// "<what> (HRESULT 0x…)"
std::string describe_failure(const char* what, HRESULT result);

// Throws what `result` means for the player: WebViewUnavailable for a missing runtime,
// WebViewFailed with its cause otherwise.
[[noreturn]] void throw_webview_failure(const char* what, HRESULT result);

}  // namespace rw2::windows
