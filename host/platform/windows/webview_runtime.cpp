/*
 * Starts the WebView2 runtime and turns its failures into exceptions. The loader DLL is opened
 * from the program's own folder, its two entry points are looked up by name, and an installed
 * runtime is confirmed before an environment is requested. That request is asynchronous, so the
 * calling thread pumps its messages until the handler has filled a shared Completion. Failing
 * HRESULTs are classified and thrown with their code in the text.
 */
#include "webview_runtime.hpp"

#include <cstdio>

#include "platform.hpp"
#include "webview_failure.hpp"

namespace rw2::windows {
namespace {

using CreateEnvironment =
    HRESULT(STDAPICALLTYPE*)(PCWSTR, PCWSTR, ICoreWebView2EnvironmentOptions*,
                             ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);
using GetVersion = HRESULT(STDAPICALLTYPE*)(PCWSTR, LPWSTR*);

using EnvironmentCompleted =
    Handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
            &IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT,
            ICoreWebView2Environment*>;

// The loader ships beside the program; only that copy is loaded, never one found elsewhere.
HMODULE load_loader() {
    wchar_t program[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    // A result equal to MAX_PATH means the path was cut off, so its parent folder could not be
    // relied on.
    if (length == 0 || length == MAX_PATH) return nullptr;
    const std::filesystem::path loader =
        std::filesystem::path(program).parent_path() / L"WebView2Loader.dll";
    // The altered search path makes the DLL's own dependencies resolve from its folder first; it
    // needs the absolute path built above.
    return LoadLibraryExW(loader.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

template <typename F>
F find(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

std::string describe_failure(const char* what, HRESULT result) {
    char code[16];
    // Eight hex digits and the terminator take 9 of the 16 bytes: E_FAIL gives "80004005".
    std::snprintf(code, sizeof code, "%08lX", static_cast<unsigned long>(result));
    return std::string(what) + " (HRESULT 0x" + code + ")";
}

void throw_webview_failure(const char* what, HRESULT result) {
    const std::string text = describe_failure(what, result);
    switch (classify_webview_failure(static_cast<std::uint32_t>(result))) {
        case WebViewFailure::MissingRuntime:
            throw WebViewUnavailable(text);
        case WebViewFailure::NoAccess:
            throw WebViewFailed(WebViewFailed::Cause::NoAccess, text);
        case WebViewFailure::DiskFull:
            throw WebViewFailed(WebViewFailed::Cause::DiskFull, text);
        case WebViewFailure::InUse:
            throw WebViewFailed(WebViewFailed::Cause::InUse, text);
        case WebViewFailure::WindowClosed:
        case WebViewFailure::Other:
            break;
    }
    throw WebViewFailed(WebViewFailed::Cause::Other, text);
}

void pump_messages_until(const std::function<bool()>& done) {
    MSG message;
    while (!done()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // GetMessageW has already removed the quit request, so it is posted again with its
            // exit code; otherwise the outer loop would never end.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (got == -1) return;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

ComPtr<ICoreWebView2Environment> create_environment(const std::filesystem::path& user_data_folder,
                                                    std::vector<CustomScheme> schemes) {
    // Loaded once per process: a failed load is remembered too, and later calls throw without
    // trying again.
    static const HMODULE loader = load_loader();
    if (!loader) throw WebViewUnavailable("WebView2Loader.dll cannot be loaded");
    const auto create = find<CreateEnvironment>(loader, "CreateCoreWebView2EnvironmentWithOptions");
    const auto version = find<GetVersion>(loader, "GetAvailableCoreWebView2BrowserVersionString");
    if (!create || !version) throw WebViewUnavailable("WebView2Loader.dll is incomplete");

    // No runtime for this user: the loader finds no version to offer.
    LPWSTR available = nullptr;
    const HRESULT found = version(nullptr, &available);
    const bool runtime_found = SUCCEEDED(found) && available;
    if (available) CoTaskMemFree(available);
    if (!runtime_found) {
        throw WebViewUnavailable(describe_failure("no WebView2 runtime is installed", found));
    }

    const auto pending = std::make_shared<Completion<ICoreWebView2Environment>>();
    const auto options = make_environment_options(RW2_WEBVIEW2_TARGET_VERSION, std::move(schemes));
    const auto completed =
        EnvironmentCompleted::make([pending](HRESULT outcome, ICoreWebView2Environment* created) {
            // The pointer is only lent for the callback, so share takes a reference that lasts
            // beyond it.
            pending->value = ComPtr<ICoreWebView2Environment>::share(created);
            pending->result = outcome;
            return S_OK;
        });
    const HRESULT started =
        create(nullptr, user_data_folder.c_str(), options.get(), completed.get());
    if (FAILED(started)) throw_webview_failure("the WebView2 runtime cannot start", started);
    pump_messages_until([&] { return pending->done(); });
    // If a quit request ended the wait, the result is still E_PENDING. That is a failure code, so
    // this case throws as well.
    if (FAILED(pending->result) || !pending->value) {
        throw_webview_failure("the WebView2 runtime cannot start",
                              FAILED(pending->result) ? pending->result : E_UNEXPECTED);
    }
    return pending->value;
}

}  // namespace rw2::windows
