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

#include <algorithm>
#include <chrono>
#include <list>
#include <memory>
#include <optional>

#include "../backend.hpp"
#include "automation.hpp"
#include "com.hpp"
#include "downloads.hpp"
#include "missing_runtime_dialog.hpp"
#include "single_instance.hpp"
#include "storage_message.hpp"
#include "text_encoding.hpp"
#include "web_resource_response.hpp"
#include "webview_failure.hpp"
#include "webview_runtime.hpp"
#include "win32_thread.hpp"

namespace rw2 {
namespace {

using windows::ComPtr;
using windows::Handler;

constexpr wchar_t kWindowClass[] = L"Rabenwort2MainWindow";
constexpr wchar_t kMessageClass[] = L"Rabenwort2Messages";
constexpr UINT kOpenAnotherWindow = WM_APP + 1;
// Whoever handles this message owns the function and must delete it; message_procedure does so.
constexpr UINT kRunTask = WM_APP + 2;  // lparam: a heap std::function<void()> to run once
constexpr int kControllerAttempts = 3;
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
using ProcessFailed =
    Handler<ICoreWebView2ProcessFailedEventHandler, &IID_ICoreWebView2ProcessFailedEventHandler,
            ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs*>;
using WebMessageReceived = Handler<ICoreWebView2WebMessageReceivedEventHandler,
                                   &IID_ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*,
                                   ICoreWebView2WebMessageReceivedEventArgs*>;

std::wstring wide(std::string_view utf8) {
    // wchar_t and char16_t are both 16 bits wide on Windows but distinct types, so the units are
    // copied one by one, surrogate pairs included.
    const std::u16string text = windows::utf8_to_utf16(utf8);
    return std::wstring(text.begin(), text.end());
}

std::string narrow(const wchar_t* text) {
    return windows::utf16_to_utf8(reinterpret_cast<const char16_t*>(text));
}

// An address the web view gave, freed as COM wants.
std::string take_address(LPWSTR uri) {
    // A null address becomes an empty string, and the link callbacks then have to decide on that.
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
    // Opening outside also returns false, so a navigation handed to another program is cancelled
    // in the game's own view.
    if (verdict == LinkVerdict::OpenExternally) open_externally(address);
    return verdict == LinkVerdict::Allow;
}

class WindowsPlatform;

// One open window and its web view. The platform's list owns it, while the window's user data and
// the event handlers hold plain pointers to it. It is freed during WM_NCDESTROY, so code that has
// pumped messages must ask is_open before touching it again.
struct MainWindow {
    // Set before CreateWindowExW, because the window procedure reaches the platform through it
    // even if creation fails halfway.
    WindowsPlatform* platform = nullptr;
    MainWindowSettings settings;
    HWND hwnd = nullptr;
    // Created by set_small_icon and destroyed by window_destroyed; freeing the struct alone does
    // not release it.
    HICON small_icon = nullptr;
    ComPtr<ICoreWebView2Controller> controller;
    ComPtr<ICoreWebView2> view;
    int environment_generation = 0;  // of the environment its view came from
};

// Holds all state of the desktop side and belongs to the one thread that calls open_display, since
// windows, COM objects and messages are tied to that thread. open_display comes first, then
// create_web_context, open_main_window and run_event_loop, each using what the earlier ones
// stored. Event handlers capture this, so the object must outlive its views.
class WindowsPlatform final : public Platform {
   public:
    ~WindowsPlatform() override {
        // every object of the web view is released while COM still runs on this thread
        windows_.clear();
        environment_ = {};
        // CoInitializeEx also succeeds when COM was already running on the thread, and that
        // success has to be balanced too; a failed call must not be.
        if (com_ready_) CoUninitialize();
    }

    bool run_on_thread(std::size_t stack_size, const char* name,
                       const std::function<void()>& task) override {
        return windows::run_on_win32_thread(stack_size, name, task);
    }

    std::filesystem::path user_data_folder() override {
        PWSTR folder = nullptr;
        std::filesystem::path path;
        // a new account may not have the folder yet: it is made, never guessed
        if (SUCCEEDED(
                SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &folder))) {
            path = folder;
        }
        // The buffer has to be freed whether or not the call succeeded, and freeing null does
        // nothing. On failure the returned path is empty.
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
        // A class brush may be a system colour index, which Windows expects raised by one so that
        // index 0 differs from no brush.
        window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        window_class.lpszClassName = kWindowClass;
        WNDCLASSEXW message_class{};
        message_class.cbSize = sizeof(message_class);
        message_class.lpfnWndProc = &message_procedure;
        message_class.hInstance = instance_;
        message_class.lpszClassName = kMessageClass;
        // A class name can be registered only once per module, so a second open_display in the
        // same process would end here.
        if (!RegisterClassExW(&window_class) || !RegisterClassExW(&message_class)) {
            throw DisplayUnavailable("the window classes cannot be registered");
        }
        // A message-only window: never shown, it receives the queued tasks and the requests of
        // later starts. Passing this lets message_procedure find the platform from WM_NCCREATE on.
        messages_ = CreateWindowExW(0, kMessageClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    instance_, this);
        if (!messages_) throw DisplayUnavailable("no window can be created");
    }

    // True means another process took this start over and the caller has nothing left to open.
    // False means this process goes on, either because it claimed the profile or because
    // automation skipped the question. No answer in time is an exception, so two games never share
    // the profile by accident.
    bool hand_over_to_running_instance(std::string_view identifier,
                                       const std::filesystem::path& profile,
                                       bool automation) override {
        // a test build under WebDriver never hands over: the driver waits for this process
        if (automation::kBuilt && automation) return false;
        const std::u16string id = windows::utf8_to_utf16(identifier);
        const std::wstring folder = profile.wstring();
        // Kept as a member because the claim must last while the game runs: run_event_loop starts
        // serving through it and window_destroyed stops it. Under automation it stays empty, hence
        // the checks there.
        single_instance_.emplace(
            windows::instance_names(id, std::u16string(folder.begin(), folder.end())));
        switch (single_instance_->hand_over_or_claim(std::chrono::steady_clock::now() +
                                                     kHandOverPatience)) {
            case windows::SingleInstance::Outcome::HandedOver:
                return true;
            case windows::SingleInstance::Outcome::Claimed:
                return false;
            case windows::SingleInstance::Outcome::Unanswered:
                break;
        }
        throw HandOverUnanswered("the game running on this profile did not take the start over");
    }

    void create_web_context(const WebContextSettings& settings) override {
        // Stored before the environment is made, since schemes() reads the scheme from here and
        // the later event handlers read the callbacks.
        context_settings_ = settings;
        // Nothing may be kept: the runtime still needs a folder, so it gets a fresh one that
        // no later run reads, and the views run in private mode.
        std::filesystem::path data = settings.profile_folder;
        if (settings.keep_data_in_memory) {
            wchar_t temp[MAX_PATH + 1];
            const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
            // The process ID separates games running at the same time: process 4711 uses
            // "rabenwort2-4711" in the temporary folder.
            data = std::filesystem::path(std::wstring(temp, length)) /
                   (L"rabenwort2-" + std::to_wstring(GetCurrentProcessId()));
        }
        // replace_web_view needs the same folder again when the browser process has ended.
        environment_folder_ = data;
        environment_ = windows::create_environment(data, schemes());
    }

    // Shows the frame first and starts the web view in it afterwards, which pumps messages. The
    // user can therefore close the window before this returns; that counts as a normal end and
    // throws nothing.
    void open_main_window(const MainWindowSettings& settings) override {
        auto owned = std::make_unique<MainWindow>();
        MainWindow* main = owned.get();
        main->platform = this;
        main->settings = settings;
        main->environment_generation = environment_generation_;
        // The size given here is provisional: the monitor and its scaling are known only once the
        // window exists, and size_for_monitor then corrects it. The last argument reaches the
        // window procedure in WM_NCCREATE.
        main->hwnd = CreateWindowExW(
            0, kWindowClass, wide(settings.title).c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
            CW_USEDEFAULT, settings.width, settings.height, nullptr, nullptr, instance_, main);
        if (!main->hwnd) throw std::runtime_error("cannot create the main window");
        // Listed only once the handle exists, so a failed creation leaves the list unchanged and
        // the local owner frees the struct. From here on, is_open finds the window.
        windows_.push_back(std::move(owned));
        size_for_monitor(main);
        set_small_icon(main);
        ShowWindow(main->hwnd, SW_SHOWNORMAL);
        UpdateWindow(main->hwnd);
        try {
            attach_web_view(main);
        } catch (...) {
            // The window may already have gone while messages were pumped, and main would then
            // dangle. Destroying it also takes it off the list, through WM_NCDESTROY.
            if (is_open(main)) DestroyWindow(main->hwnd);
            throw;
        }
    }

    void report_missing_runtime(std::string_view) override {
        windows::show_missing_runtime_dialog();
    }

    void report_start_failure(std::string_view title, std::string_view text) override {
        MessageBoxW(nullptr, wide(text).c_str(), wide(title).c_str(),
                    MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
    }

    // Returns the process's exit code: the quit message's value, or 1 when reading messages fails.
    // The callback is stored before serving begins, because a later start may ask for a window as
    // soon as it can reach this one.
    int run_event_loop(const std::function<void()>& open_another_window) override {
        open_another_window_ = open_another_window;
        if (single_instance_) single_instance_->serve(messages_, kOpenAnotherWindow);
        // Every window may have been closed while its view was starting. No quit request was
        // posted then, as loop_running_ was still false, so entering the loop would wait forever.
        if (windows_.empty()) return 0;
        loop_running_ = true;
        MSG message;
        BOOL got;
        // GetMessageW gives 0 for a quit request and -1 for an error; testing only for non-zero
        // would loop on the error.
        while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0 && got != -1) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return got == -1 ? 1 : static_cast<int>(message.wParam);
    }

   private:
    // 900 × 600 logical pixels of client area, scaled for the window's monitor, and never
    // larger than the monitor's work area: a small screen at high scaling keeps the whole
    // window above the taskbar.
    static void size_for_monitor(MainWindow* main) {
        const UINT dpi = GetDpiForWindow(main->hwnd);
        // At 144 dpi, 900 × 600 logical pixels become 1350 × 900 (times 144/96). That is client
        // area, so the next call enlarges it by the borders and title bar at the same dpi.
        RECT frame{0, 0, MulDiv(main->settings.width, dpi, 96),
                   MulDiv(main->settings.height, dpi, 96)};
        AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
        int width = frame.right - frame.left;
        int height = frame.bottom - frame.top;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        RECT placed{};
        GetWindowRect(main->hwnd, &placed);
        // Without monitor data there is nothing to clamp to, so only the size changes and the
        // position stays as Windows chose it.
        if (!GetMonitorInfoW(MonitorFromWindow(main->hwnd, MONITOR_DEFAULTTONEAREST), &monitor)) {
            SetWindowPos(main->hwnd, nullptr, 0, 0, width, height,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
        const RECT& work = monitor.rcWork;
        width = std::min<int>(width, work.right - work.left);
        height = std::min<int>(height, work.bottom - work.top);
        // The size is limited first, so the upper bound cannot fall below the lower one, as
        // std::clamp requires. With a work area from 0 to 1920 and a width of 1370, a window
        // placed at 800 moves to 550.
        const int left = std::clamp<int>(placed.left, work.left, work.right - width);
        const int top = std::clamp<int>(placed.top, work.top, work.bottom - height);
        SetWindowPos(main->hwnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    static void set_small_icon(MainWindow* main) {
        const auto& png = main->settings.icon_png;
        if (png.empty()) return;
        // Icons may be PNG images since Windows Vista.
        main->small_icon =
            CreateIconFromResourceEx(const_cast<PBYTE>(png.data()), static_cast<DWORD>(png.size()),
                                     TRUE, 0x00030000, 16, 16, LR_DEFAULTCOLOR);
        if (main->small_icon) {
            // The window only borrows the icon handle, so it must stay valid until the window is
            // gone.
            SendMessageW(main->hwnd, WM_SETICON, ICON_SMALL,
                         reinterpret_cast<LPARAM>(main->small_icon));
        }
    }

    // The controller, or an empty one when the window was closed while it started.
    ComPtr<ICoreWebView2Controller> create_controller(MainWindow* main) {
        HRESULT failure = E_UNEXPECTED;
        // Each attempt gets its own Completion, so a late answer to an earlier attempt cannot be
        // mistaken for the current one.
        for (int attempt = 1; attempt <= kControllerAttempts; ++attempt) {
            const auto pending = std::make_shared<windows::Completion<ICoreWebView2Controller>>();
            const auto completed = ControllerCompleted::make(
                [pending](HRESULT outcome, ICoreWebView2Controller* controller) {
                    // Takes a reference of its own, since the controller is only lent for the
                    // duration of the callback.
                    pending->value = ComPtr<ICoreWebView2Controller>::share(controller);
                    pending->result = outcome;
                    return S_OK;
                });
            const HWND hwnd = main->hwnd;
            const HRESULT started =
                context_settings_.keep_data_in_memory
                    ? create_private_controller(hwnd, completed.get())
                    : environment_->CreateCoreWebView2Controller(hwnd, completed.get());
            if (SUCCEEDED(started)) {
                // Closing the window also ends the wait, because an answer for a destroyed window
                // may not come. is_open runs before every message read and compares addresses
                // only, so a freed main does no harm here.
                windows::pump_messages_until([&] { return pending->done() || !is_open(main); });
            }
            // the user closed the window while its view was starting: a normal end
            if (!is_open(main)) {
                // A controller that arrived although its window is gone is shut down explicitly;
                // main itself must not be used any more.
                if (pending->value) pending->value->Close();
                return {};
            }
            if (SUCCEEDED(started) && SUCCEEDED(pending->result) && pending->value) {
                return pending->value;
            }
            // The earliest failure wins: first the call itself, then its asynchronous answer.
            // Success without a controller counts as E_UNEXPECTED. A wait ended by a quit request
            // leaves E_PENDING, which is a failure code too.
            failure = FAILED(started)           ? started
                      : FAILED(pending->result) ? pending->result
                                                : E_UNEXPECTED;
            // Repeating helps only with some kinds of failure; for the others the loop stops at
            // once and the first error is reported.
            if (!windows::worth_retrying(
                    windows::classify_webview_failure(static_cast<std::uint32_t>(failure)))) {
                break;
            }
        }
        // Does not return, so the function needs no value here.
        windows::throw_webview_failure("the web view cannot be created", failure);
    }

    void attach_web_view(MainWindow* main) {
        ComPtr<ICoreWebView2Controller> controller = create_controller(main);
        // Empty means the window was closed meanwhile and main is freed, so the controller is held
        // in a local until this is known.
        if (!controller) return;
        main->controller = controller;
        main->controller->get_CoreWebView2(main->view.put());
        if (!main->view) throw WebViewUnavailable("the web view has no content");
        // Settings, filter and handlers have to be in place before Navigate, or the first page
        // would load without them.
        configure(main);
        // Any WM_SIZE received before the controller existed was passed over by fit_to_window, so
        // the bounds are set once by hand.
        fit_to_window(main);
        main->view->Navigate(wide(main->settings.start_address).c_str());
        main->controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
    }

    // Starts a controller in private mode and reports through the same handler as the ordinary
    // call. A runtime without these options gets an ordinary controller, and keeping data out of
    // the profile then rests on the temporary folder chosen in create_web_context.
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
        // Without a callback to ask, web messages stay switched off and no handler is registered
        // for them.
        const bool storage_questions = static_cast<bool>(context_settings_.storage_has_room);
        if (settings) {
            settings->put_IsZoomControlEnabled(FALSE);
            settings->put_AreDevToolsEnabled(FALSE);
            settings->put_IsStatusBarEnabled(FALSE);
            settings->put_IsScriptEnabled(TRUE);
            // the page's only bridge to the host: its question before each write
            settings->put_IsWebMessageEnabled(storage_questions ? TRUE : FALSE);
            // no browser menu: the game is not a web page to the player
            settings->put_AreDefaultContextMenusEnabled(FALSE);
        }
        // Reload, print, find, history and the like: the keys reach the page instead, so
        // every key the game reads still arrives and none of them leaves the game.
        if (const auto settings3 =
                settings.as<ICoreWebView2Settings3>(IID_ICoreWebView2Settings3)) {
            settings3->put_AreBrowserAcceleratorKeysEnabled(FALSE);
        }
        // Files dropped on the window stay with the host, which does nothing with them.
        if (const auto controller4 =
                main->controller.as<ICoreWebView2Controller4>(IID_ICoreWebView2Controller4)) {
            controller4->put_AllowExternalDrop(FALSE);
        }

        const std::wstring filter = wide(context_settings_.scheme) + L"://*";
        main->view->AddWebResourceRequestedFilter(filter.c_str(),
                                                  COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
        // Each registration overwrites the token, which is fine because no handler is removed
        // singly: they go with the view. The view takes its own reference to each handler, so the
        // temporaries may end with the statement.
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
                // The result is not needed: the request is already marked as handled, so even
                // Allow opens no window and only OpenExternally has an effect.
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
                // Runs before the page is left, so cancelling keeps the current page on screen.
                if (!follow(main->settings.decide_navigation(address), address)) {
                    args->put_Cancel(TRUE);
                }
                return S_OK;
            }).get(),
            &token);
        main->view->add_ProcessFailed(
            ProcessFailed::make([this, main](ICoreWebView2*,
                                             ICoreWebView2ProcessFailedEventArgs* args) {
                COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
                args->get_ProcessFailedKind(&kind);
                recover(main, kind);
                return S_OK;
            }).get(),
            &token);
        if (storage_questions) {
            main->view->add_WebMessageReceived(
                WebMessageReceived::make([this](ICoreWebView2* view,
                                                ICoreWebView2WebMessageReceivedEventArgs* args) {
                    answer_storage_question(view, args);
                    return S_OK;
                }).get(),
                &token);
        }
        // Passing run_later lets the download code queue work for the message loop instead of
        // doing it inside an event handler.
        save_downloads_by_dialog(
            main->view.get(), main->hwnd, context_settings_.automation,
            [this](std::function<void()> task) { run_later(std::move(task)); });
    }

    // A page whose renderer ended or hangs is loaded again; when the browser process itself
    // ended, the view is gone and the window gets a new one. Never inside the handler: the
    // new view is made after it returns.
    void recover(MainWindow* main, COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
        switch (kind) {
            case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED:
            case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE:
                if (main->view) main->view->Reload();
                return;
            case COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED:
                // The task may run after the window has closed, so replace_web_view checks main
                // again before using it.
                run_later([this, main] { replace_web_view(main); });
                return;
            default:
                return;  // helper processes the runtime starts again itself
        }
    }

    // Gives a window a fresh view that starts again at its start address. Both creating the
    // environment and attaching the view pump messages, which is why is_open is asked again in
    // between.
    void replace_web_view(MainWindow* main) {
        if (!is_open(main)) return;
        // Closed before the references are dropped, so that the old view lets go of the window
        // even if something else still holds the controller.
        if (main->controller) main->controller->Close();
        main->view = {};
        main->controller = {};
        try {
            // one new environment for every window whose view went with the browser process
            if (environment_generation_ == main->environment_generation) {
                environment_ = windows::create_environment(environment_folder_, schemes());
                ++environment_generation_;
            }
            // the player may close the window meanwhile
            if (!is_open(main)) return;
            main->environment_generation = environment_generation_;
            attach_web_view(main);
        } catch (const std::exception&) {
            // a window with no view left is of no use
            if (is_open(main)) DestroyWindow(main->hwnd);
        }
    }

    std::vector<windows::CustomScheme> schemes() const {
        const std::wstring scheme = wide(context_settings_.scheme);
        return {{.name = scheme, .allowed_origins = {scheme + L"://localhost"}}};
    }

    // The page asks before each write whether the disk has room for it.
    void answer_storage_question(ICoreWebView2* view,
                                 ICoreWebView2WebMessageReceivedEventArgs* args) {
        LPWSTR json = nullptr;
        // The string belongs to the caller once the call succeeds, so it is copied and then freed.
        if (FAILED(args->get_WebMessageAsJson(&json)) || !json) return;
        const std::string message = narrow(json);
        CoTaskMemFree(json);
        const auto question = windows::parse_storage_question(message);
        // A message that is not a storage question gets no answer at all.
        if (!question) return;
        // Asked directly on the window thread, so a slow callback would hold up the whole window.
        const bool room = context_settings_.storage_has_room(question->bytes);
        view->PostWebMessageAsJson(wide(windows::storage_answer(*question, room)).c_str());
    }

    // Runs `task` from the message loop, after the event handler that asks for it returns.
    void run_later(std::function<void()> task) {
        // Ownership of the heap copy travels in lparam to message_procedure. Posting, unlike
        // sending, returns at once, so the task cannot run inside the current handler.
        PostMessageW(messages_, kRunTask, 0,
                     reinterpret_cast<LPARAM>(new std::function<void()>(std::move(task))));
    }

    // Serves one request for the private scheme: the address goes to the host's request callback,
    // and its reply becomes a web view response. A failure code goes back to the web view as the
    // handler's result, with no response set.
    HRESULT answer(ICoreWebView2WebResourceRequestedEventArgs* args) {
        ComPtr<ICoreWebView2WebResourceRequest> request;
        if (FAILED(args->get_Request(request.put())) || !request) return E_INVALIDARG;
        LPWSTR uri = nullptr;
        request->get_Uri(&uri);
        if (!uri) return E_INVALIDARG;
        // The address is read in place without a copy, so it may be freed only after this call.
        const windows::WebResourceResponse reply = windows::answer_resource_request(
            reinterpret_cast<const char16_t*>(uri), context_settings_.handle_request);
        CoTaskMemFree(uri);
        // the stream keeps its own copy of the bytes
        ComPtr<IStream> body = ComPtr<IStream>::adopt(
            SHCreateMemStream(reply.body.data(), static_cast<UINT>(reply.body.size())));
        // Widened one char at a time, which keeps ASCII text intact but would not decode UTF-8.
        const std::wstring reason(reply.reason.begin(), reply.reason.end());
        const std::wstring headers(reply.headers.begin(), reply.headers.end());
        ComPtr<ICoreWebView2WebResourceResponse> response;
        const HRESULT made = environment_->CreateWebResourceResponse(
            body.get(), reply.status, reason.c_str(), headers.c_str(), response.put());
        if (FAILED(made)) return made;
        return args->put_Response(response.get());
    }

    // Compares addresses without reading through main, so it may be asked about a window that has
    // already been freed.
    bool is_open(const MainWindow* main) const {
        for (const auto& window : windows_) {
            if (window.get() == main) return true;
        }
        return false;
    }

    static void fit_to_window(MainWindow* main) {
        // WM_SIZE arrives while the window is being created, long before there is a controller.
        if (!main->controller) return;
        RECT client;
        GetClientRect(main->hwnd, &client);
        main->controller->put_Bounds(client);
    }

    // Last step in a window's life, called from WM_NCDESTROY. Removing the list entry frees main,
    // so the icon goes first and nothing may use main afterwards.
    void window_destroyed(MainWindow* main) {
        if (main->small_icon) DestroyIcon(main->small_icon);
        windows_.remove_if([main](const auto& w) { return w.get() == main; });
        // Before the loop runs, a quit request would close the error dialog at once instead.
        if (windows_.empty() && loop_running_) {
            // a later start now waits for this process to end instead of being taken in
            quitting_ = true;
            if (single_instance_) single_instance_->stop_serving();
            PostQuitMessage(0);
        }
    }

    static LRESULT CALLBACK main_window_procedure(HWND hwnd, UINT message, WPARAM wparam,
                                                  LPARAM lparam) {
        // The struct's address is stored with the window here, so later messages can find it. The
        // message then falls through to DefWindowProcW, whose result lets creation continue.
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* main = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // Covers messages sent before WM_NCCREATE and any that come after the pointer was cleared
        // in WM_NCDESTROY.
        if (!main) return DefWindowProcW(hwnd, message, wparam, lparam);
        switch (message) {
            case WM_SIZE:
                fit_to_window(main);
                return 0;
            case WM_MOVE:
                // The web view cannot notice by itself that its parent moved, and it needs to know
                // to place its own popups.
                if (main->controller) main->controller->NotifyParentWindowPositionChanged();
                return 0;
            case WM_SETFOCUS:
                if (main->controller) {
                    // Focus on the frame is passed to the page; otherwise key presses would stop
                    // at a window that does nothing with them.
                    main->controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
                }
                return 0;
            case WM_DPICHANGED: {
                const auto* suggested = reinterpret_cast<const RECT*>(lparam);
                // Windows suggests a rectangle that suits the new scaling. Resizing to it brings a
                // WM_SIZE, which in turn refits the web view.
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
                // Cleared before the struct is freed, so no later message can reach freed memory
                // through it.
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
        if (message == kRunTask) {
            // The owner is set up before the call, so the function is deleted even when the task
            // throws.
            const std::unique_ptr<std::function<void()>> task(
                reinterpret_cast<std::function<void()>*>(lparam));
            if (task && *task) (*task)();
            return 0;
        }
        // Answers whether a window opened: only then was the later start taken over.
        if (message == kOpenAnotherWindow) {
            // Answering 0 tells the later start that it was not taken over. That also holds before
            // run_event_loop has stored the callback.
            if (!self || !self->open_another_window_ || self->quitting_) return 0;
            const std::size_t before = self->windows_.size();
            self->open_another_window_();
            // With one window before and two after, the answer is 1. If the user closes the new
            // window while its view is starting, the count is back at one and the answer is 0.
            return self->windows_.size() > before ? 1 : 0;
        }
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }

    bool com_ready_ = false;
    // Separates closing a window during start-up, which must not post a quit request, from closing
    // the last one in normal use.
    bool loop_running_ = false;
    bool quitting_ = false;
    std::filesystem::path environment_folder_;
    int environment_generation_ = 0;  // counts environments made after a browser failure
    HINSTANCE instance_ = nullptr;
    HWND messages_ = nullptr;
    WebContextSettings context_settings_;
    ComPtr<ICoreWebView2Environment> environment_;
    // Each struct sits in its own allocation, so the plain pointers to it stay valid while other
    // windows come and go.
    std::list<std::unique_ptr<MainWindow>> windows_;
    std::optional<windows::SingleInstance> single_instance_;
    std::function<void()> open_another_window_;
};

}  // namespace

// Construction touches neither COM nor windows; that begins with open_display, on the thread that
// calls it.
std::unique_ptr<Platform> make_platform() {
    return std::make_unique<WindowsPlatform>();
}

}  // namespace rw2
