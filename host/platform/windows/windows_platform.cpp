// The Windows desktop: Win32 windows with WebView2 controllers, Win32 threads, the known
// folder for local application data, and a named mutex and pipe for one game per profile.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
// clang-format on
#include <WebView2.h>

#include <list>
#include <memory>
#include <optional>

#include "../backend.hpp"
#include "com.hpp"
#include "missing_runtime_dialog.hpp"
#include "single_instance.hpp"
#include "text_encoding.hpp"
#include "web_resource_response.hpp"
#include "webview_runtime.hpp"
#include "win32_thread.hpp"

namespace rw2 {
namespace {

using windows::ComPtr;
using windows::Handler;

constexpr wchar_t kWindowClass[] = L"Rabenwort2MainWindow";
constexpr wchar_t kMessageClass[] = L"Rabenwort2Messages";
constexpr UINT kOpenAnotherWindow = WM_APP + 1;
constexpr int kProgramIcon = 32512;

using ControllerCompleted = Handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                                    &IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                                    HRESULT, ICoreWebView2Controller*>;
using ResourceRequested = Handler<ICoreWebView2WebResourceRequestedEventHandler,
                                  &IID_ICoreWebView2WebResourceRequestedEventHandler,
                                  ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs*>;
using NewWindowRequested = Handler<ICoreWebView2NewWindowRequestedEventHandler,
                                   &IID_ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2*,
                                   ICoreWebView2NewWindowRequestedEventArgs*>;
using NavigationStarting = Handler<ICoreWebView2NavigationStartingEventHandler,
                                   &IID_ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
                                   ICoreWebView2NavigationStartingEventArgs*>;

std::wstring wide(std::string_view utf8) {
    const std::u16string text = windows::utf8_to_utf16(utf8);
    return std::wstring(text.begin(), text.end());
}

std::string narrow(const wchar_t* text) {
    return windows::utf16_to_utf8(reinterpret_cast<const char16_t*>(text));
}

// An address the web view gave, freed as COM wants.
std::string take_address(LPWSTR uri) {
    if (!uri) return {};
    std::string address = narrow(uri);
    CoTaskMemFree(uri);
    return address;
}

void open_externally(const std::string& address) {
    ShellExecuteW(nullptr, L"open", wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Follows a verdict: true when the web view should go on.
bool follow(LinkVerdict verdict, const std::string& address) {
    if (verdict == LinkVerdict::OpenExternally) open_externally(address);
    return verdict == LinkVerdict::Allow;
}

class WindowsPlatform;

struct MainWindow {
    WindowsPlatform* platform = nullptr;
    MainWindowSettings settings;
    HWND hwnd = nullptr;
    HICON small_icon = nullptr;
    ComPtr<ICoreWebView2Controller> controller;
    ComPtr<ICoreWebView2> view;
};

class WindowsPlatform final : public Platform {
   public:
    ~WindowsPlatform() override {
        if (com_ready_) CoUninitialize();
    }

    bool run_on_thread(std::size_t stack_size, const char* name,
                       const std::function<void()>& task) override {
        return windows::run_on_win32_thread(stack_size, name, task);
    }

    std::filesystem::path user_data_folder() override {
        PWSTR folder = nullptr;
        std::filesystem::path path;
        if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder))) {
            path = folder;
        }
        CoTaskMemFree(folder);
        return path;
    }

    void open_display() override {
        // the web view's calls and events arrive through this thread's messages
        com_ready_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        instance_ = GetModuleHandleW(nullptr);

        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof(window_class);
        window_class.lpfnWndProc = &main_window_procedure;
        window_class.hInstance = instance_;
        window_class.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(kProgramIcon));
        window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        window_class.lpszClassName = kWindowClass;
        WNDCLASSEXW message_class{};
        message_class.cbSize = sizeof(message_class);
        message_class.lpfnWndProc = &message_procedure;
        message_class.hInstance = instance_;
        message_class.lpszClassName = kMessageClass;
        if (!RegisterClassExW(&window_class) || !RegisterClassExW(&message_class)) {
            throw DisplayUnavailable("the window classes cannot be registered");
        }
        messages_ = CreateWindowExW(0, kMessageClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    instance_, this);
        if (!messages_) throw DisplayUnavailable("no window can be created");
    }

    bool hand_over_to_running_instance(std::string_view identifier,
                                       const std::filesystem::path& profile,
                                       bool automation) override {
        if (automation) return false;
        const std::u16string id = windows::utf8_to_utf16(identifier);
        const std::wstring folder = profile.wstring();
        single_instance_.emplace(
            windows::instance_names(id, std::u16string(folder.begin(), folder.end())));
        return single_instance_->hand_over_or_claim();
    }

    void create_web_context(const WebContextSettings& settings) override {
        context_settings_ = settings;
        // Nothing may be kept: the runtime still needs a folder, so it gets a fresh one that
        // no later run reads, and the views run in private mode.
        std::filesystem::path data = settings.profile_folder;
        if (settings.keep_data_in_memory) {
            wchar_t temp[MAX_PATH + 1];
            const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
            data = std::filesystem::path(std::wstring(temp, length)) /
                   (L"rabenwort2-" + std::to_wstring(GetCurrentProcessId()));
        }
        const std::wstring scheme = wide(settings.scheme);
        environment_ = windows::create_environment(
            data, {{.name = scheme, .allowed_origins = {scheme + L"://localhost"}}});
    }

    void open_main_window(const MainWindowSettings& settings) override {
        auto owned = std::make_unique<MainWindow>();
        MainWindow* main = owned.get();
        main->platform = this;
        main->settings = settings;
        main->hwnd = CreateWindowExW(
            0, kWindowClass, wide(settings.title).c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
            CW_USEDEFAULT, settings.width, settings.height, nullptr, nullptr, instance_, main);
        if (!main->hwnd) throw std::runtime_error("cannot create the main window");
        windows_.push_back(std::move(owned));
        size_for_monitor(main);
        set_small_icon(main);
        ShowWindow(main->hwnd, SW_SHOWNORMAL);
        UpdateWindow(main->hwnd);
        try {
            attach_web_view(main);
        } catch (...) {
            if (is_open(main)) DestroyWindow(main->hwnd);
            throw;
        }
    }

    void report_missing_runtime(std::string_view) override {
        windows::show_missing_runtime_dialog();
    }

    int run_event_loop(const std::function<void()>& open_another_window) override {
        open_another_window_ = open_another_window;
        if (single_instance_) single_instance_->serve(messages_, kOpenAnotherWindow);
        if (windows_.empty()) return 0;
        loop_running_ = true;
        MSG message;
        BOOL got;
        while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0 && got != -1) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return got == -1 ? 1 : static_cast<int>(message.wParam);
    }

   private:
    // 900 × 600 logical pixels of client area, scaled for the window's monitor.
    static void size_for_monitor(MainWindow* main) {
        const UINT dpi = GetDpiForWindow(main->hwnd);
        RECT frame{0, 0, MulDiv(main->settings.width, dpi, 96),
                   MulDiv(main->settings.height, dpi, 96)};
        AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
        SetWindowPos(main->hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    static void set_small_icon(MainWindow* main) {
        const auto& png = main->settings.icon_png;
        if (png.empty()) return;
        // Icons may be PNG images since Windows Vista.
        main->small_icon =
            CreateIconFromResourceEx(const_cast<PBYTE>(png.data()), static_cast<DWORD>(png.size()),
                                     TRUE, 0x00030000, 16, 16, LR_DEFAULTCOLOR);
        if (main->small_icon) {
            SendMessageW(main->hwnd, WM_SETICON, ICON_SMALL,
                         reinterpret_cast<LPARAM>(main->small_icon));
        }
    }

    void attach_web_view(MainWindow* main) {
        const auto pending = std::make_shared<windows::Completion<ICoreWebView2Controller>>();
        const auto completed = ControllerCompleted::make(
            [pending](HRESULT outcome, ICoreWebView2Controller* controller) {
                pending->value = ComPtr<ICoreWebView2Controller>::share(controller);
                pending->result = outcome;
                return S_OK;
            });
        const HRESULT started =
            context_settings_.keep_data_in_memory
                ? create_private_controller(main->hwnd, completed.get())
                : environment_->CreateCoreWebView2Controller(main->hwnd, completed.get());
        if (SUCCEEDED(started)) windows::pump_messages_until([&] { return pending->done(); });
        if (FAILED(started) || FAILED(pending->result) || !pending->value) {
            throw WebViewUnavailable(windows::describe_failure(
                "the web view cannot be created", FAILED(started) ? started : pending->result));
        }
        // the user may have closed the window while its view was starting
        if (!is_open(main)) {
            if (pending->value) pending->value->Close();
            throw std::runtime_error("the window was closed while starting");
        }
        main->controller = pending->value;
        main->controller->get_CoreWebView2(main->view.put());
        if (!main->view) throw WebViewUnavailable("the web view has no content");
        configure(main);
        fit_to_window(main);
        main->view->Navigate(wide(main->settings.start_address).c_str());
        main->controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
    }

    HRESULT create_private_controller(
        HWND hwnd, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* done) {
        const auto environment10 =
            environment_.as<ICoreWebView2Environment10>(IID_ICoreWebView2Environment10);
        ComPtr<ICoreWebView2ControllerOptions> options;
        if (!environment10 ||
            FAILED(environment10->CreateCoreWebView2ControllerOptions(options.put()))) {
            return environment_->CreateCoreWebView2Controller(hwnd, done);
        }
        options->put_IsInPrivateModeEnabled(TRUE);
        return environment10->CreateCoreWebView2ControllerWithOptions(hwnd, options.get(), done);
    }

    void configure(MainWindow* main) {
        ComPtr<ICoreWebView2Settings> settings;
        main->view->get_Settings(settings.put());
        if (settings) {
            settings->put_IsZoomControlEnabled(FALSE);
            settings->put_AreDevToolsEnabled(FALSE);
            settings->put_IsStatusBarEnabled(FALSE);
            settings->put_IsScriptEnabled(TRUE);
            settings->put_IsWebMessageEnabled(FALSE);  // the page has no bridge to the host
        }
        // Files dropped on the window stay with the host, which does nothing with them.
        if (const auto controller4 =
                main->controller.as<ICoreWebView2Controller4>(IID_ICoreWebView2Controller4)) {
            controller4->put_AllowExternalDrop(FALSE);
        }

        const std::wstring filter = wide(context_settings_.scheme) + L"://*";
        main->view->AddWebResourceRequestedFilter(filter.c_str(),
                                                  COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
        EventRegistrationToken token;
        main->view->add_WebResourceRequested(
            ResourceRequested::make([this](ICoreWebView2*,
                                           ICoreWebView2WebResourceRequestedEventArgs* args) {
                return answer(args);
            }).get(),
            &token);
        main->view->add_NewWindowRequested(
            NewWindowRequested::make([main](ICoreWebView2*,
                                            ICoreWebView2NewWindowRequestedEventArgs* args) {
                // handled without a window: nothing opens here
                LPWSTR uri = nullptr;
                args->get_Uri(&uri);
                const std::string address = take_address(uri);
                args->put_Handled(TRUE);
                follow(main->settings.decide_new_window(address), address);
                return S_OK;
            }).get(),
            &token);
        main->view->add_NavigationStarting(
            NavigationStarting::make([main](ICoreWebView2*,
                                            ICoreWebView2NavigationStartingEventArgs* args) {
                LPWSTR uri = nullptr;
                args->get_Uri(&uri);
                const std::string address = take_address(uri);
                if (!follow(main->settings.decide_navigation(address), address)) {
                    args->put_Cancel(TRUE);
                }
                return S_OK;
            }).get(),
            &token);
    }

    HRESULT answer(ICoreWebView2WebResourceRequestedEventArgs* args) {
        ComPtr<ICoreWebView2WebResourceRequest> request;
        if (FAILED(args->get_Request(request.put())) || !request) return E_INVALIDARG;
        LPWSTR uri = nullptr;
        request->get_Uri(&uri);
        if (!uri) return E_INVALIDARG;
        const windows::WebResourceResponse reply = windows::answer_resource_request(
            reinterpret_cast<const char16_t*>(uri), context_settings_.handle_request);
        CoTaskMemFree(uri);
        // the stream keeps its own copy of the bytes
        ComPtr<IStream> body = ComPtr<IStream>::adopt(
            SHCreateMemStream(reply.body.data(), static_cast<UINT>(reply.body.size())));
        const std::wstring reason(reply.reason.begin(), reply.reason.end());
        const std::wstring headers(reply.headers.begin(), reply.headers.end());
        ComPtr<ICoreWebView2WebResourceResponse> response;
        const HRESULT made = environment_->CreateWebResourceResponse(
            body.get(), reply.status, reason.c_str(), headers.c_str(), response.put());
        if (FAILED(made)) return made;
        return args->put_Response(response.get());
    }

    bool is_open(const MainWindow* main) const {
        for (const auto& window : windows_) {
            if (window.get() == main) return true;
        }
        return false;
    }

    static void fit_to_window(MainWindow* main) {
        if (!main->controller) return;
        RECT client;
        GetClientRect(main->hwnd, &client);
        main->controller->put_Bounds(client);
    }

    void window_destroyed(MainWindow* main) {
        if (main->small_icon) DestroyIcon(main->small_icon);
        windows_.remove_if([main](const auto& w) { return w.get() == main; });
        // Before the loop runs, a quit request would close the error dialog at once instead.
        if (windows_.empty() && loop_running_) PostQuitMessage(0);
    }

    static LRESULT CALLBACK main_window_procedure(HWND hwnd, UINT message, WPARAM wparam,
                                                  LPARAM lparam) {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* main = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!main) return DefWindowProcW(hwnd, message, wparam, lparam);
        switch (message) {
            case WM_SIZE:
                fit_to_window(main);
                return 0;
            case WM_MOVE:
                if (main->controller) main->controller->NotifyParentWindowPositionChanged();
                return 0;
            case WM_SETFOCUS:
                if (main->controller) {
                    main->controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
                }
                return 0;
            case WM_DPICHANGED: {
                const auto* suggested = reinterpret_cast<const RECT*>(lparam);
                SetWindowPos(hwnd, nullptr, suggested->left, suggested->top,
                             suggested->right - suggested->left, suggested->bottom - suggested->top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
                return 0;
            }
            case WM_DESTROY:
                // the view goes before the window it lives in
                if (main->controller) main->controller->Close();
                return 0;
            case WM_NCDESTROY:
                SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
                main->platform->window_destroyed(main);
                return 0;
        }
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }

    static LRESULT CALLBACK message_procedure(HWND hwnd, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<WindowsPlatform*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message == kOpenAnotherWindow && self && self->open_another_window_) {
            self->open_another_window_();
            return 0;
        }
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }

    bool com_ready_ = false;
    bool loop_running_ = false;
    HINSTANCE instance_ = nullptr;
    HWND messages_ = nullptr;
    WebContextSettings context_settings_;
    ComPtr<ICoreWebView2Environment> environment_;
    std::list<std::unique_ptr<MainWindow>> windows_;
    std::optional<windows::SingleInstance> single_instance_;
    std::function<void()> open_another_window_;
};

}  // namespace

std::unique_ptr<Platform> make_platform() {
    return std::make_unique<WindowsPlatform>();
}

}  // namespace rw2
