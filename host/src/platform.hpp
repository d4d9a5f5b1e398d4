#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "link_policy.hpp"
#include "request_handler.hpp"
#include "version.hpp"

namespace rw2 {

// One web context per process: every window of the program shares its content scheme and its
// storage, so two windows never keep two diverging copies of the player's records.
struct WebContextSettings {
    std::string program_name;  // reported to WebDriver sessions
    Version version;
    std::filesystem::path profile_folder;  // the web view's data; checked to be a writable folder
    bool keep_data_in_memory = false;      // the profile folder is unusable: nothing is kept
    // Answers the page's question before each write to its storage: does the profile's disk
    // have room for `bytes` more? Empty: the page is not asked (data in memory).
    std::function<bool(std::uint64_t bytes)> storage_has_room;
    std::string scheme;  // private scheme answered by `handle_request`
    std::function<Response(std::string_view address)> handle_request;
    bool automation = false;  // test builds only: let a WebDriver session drive the views
};

struct MainWindowSettings {
    std::string title;
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> icon_png;  // 16-pixel window icon
    std::string start_address;
    std::function<LinkVerdict(std::string_view address)> decide_navigation;
    std::function<LinkVerdict(std::string_view address)> decide_new_window;
};

// The desktop cannot be reached; what() is the backend's own explanation.
struct DisplayUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A game already running on the profile did not take this start over in time (it is stopped
// or hangs); it will not open a window for this start later.
struct HandOverUnanswered : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// How long a later start waits for the game already running on its profile to take it over,
// on every desktop, before it gives up and says so (HandOverUnanswered).
inline constexpr std::chrono::seconds kHandOverPatience{10};

// The web view runtime is missing.
struct WebViewUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The web view runtime is there but refuses to start; `cause` is what the player can act on.
struct WebViewFailed : std::runtime_error {
    enum class Cause { NoAccess, DiskFull, InUse, Other };
    WebViewFailed(Cause cause, const std::string& what) : std::runtime_error(what), cause(cause) {}
    Cause cause;
};

// The window system, the web view and the operating system's services behind a narrow
// interface: each desktop platform brings its own backend (platform/<name>/) and the
// start-up logic stays the same.
class Platform {
   public:
    virtual ~Platform() = default;

    // Runs `task` on a new named thread with the given stack size and waits for it. False when
    // the thread cannot be created (the task has not run). `task` must not throw.
    virtual bool run_on_thread(std::size_t stack_size, const char* name,
                               const std::function<void()>& task) = 0;
    // The current user's folder for local application data.
    virtual std::filesystem::path user_data_folder() = 0;
    // Throws DisplayUnavailable when there is no desktop to open a window on.
    virtual void open_display() = 0;
    // When the program already runs on this profile, asks that process to open one more main
    // window and returns true: this start is then done. Otherwise this process becomes the one
    // that later starts on the profile hand over to. Test builds under automation never hand
    // over. `identifier` is the application's. Throws HandOverUnanswered when the running
    // process does not take the start over within kHandOverPatience.
    virtual bool hand_over_to_running_instance(std::string_view identifier,
                                               const std::filesystem::path& profile_folder,
                                               bool automation) = 0;
    // Throws WebViewUnavailable when the runtime is missing, WebViewFailed when it refuses.
    // The context answers `storage_has_room` to the page where it is set: a backend that
    // cannot ask the page leaves writes to a full disk or a read-only copy unrefused.
    virtual void create_web_context(const WebContextSettings& settings) = 0;
    // A main window whose whole client area is a web view of the shared context, showing
    // `start_address`. Throws WebViewUnavailable or WebViewFailed when the runtime cannot
    // create the view, std::runtime_error on any other failure. A window the user closes
    // while its view starts is no failure: it is simply gone.
    virtual void open_main_window(const MainWindowSettings& settings) = 0;
    // Tells the user, in the platform's own words, that the web view runtime is missing.
    // Returns when the user has dismissed the message.
    virtual void report_missing_runtime(std::string_view error) = 0;
    // Tells the user why this start opens no window. Returns when the message is dismissed.
    virtual void report_start_failure(std::string_view title, std::string_view text) = 0;
    // Runs until the last main window is closed and returns the exit code. Each later start on
    // the same profile that was handed over here calls `open_another_window`.
    virtual int run_event_loop(const std::function<void()>& open_another_window) = 0;
};

}  // namespace rw2
