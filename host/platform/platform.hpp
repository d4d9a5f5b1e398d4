#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "../src/link_policy.hpp"
#include "../src/request_handler.hpp"

namespace rw2 {

struct WindowSettings {
    std::string title;
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> icon_png;  // 16-pixel window icon
};

struct WebViewSettings {
    std::string profile_name;  // folder inside the user's data directory
    std::string scheme;        // private scheme answered by `handle_request`
    std::string start_address;
    std::function<Response(std::string_view address)> handle_request;
    std::function<LinkVerdict(std::string_view address)> decide_navigation;
    std::function<LinkVerdict(std::string_view address)> decide_new_window;
    bool automation = false;  // test builds only: let a WebDriver session drive this view
};

// The web view runtime is missing or refuses to start.
struct WebViewUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The window system and web view behind a narrow interface, so each desktop platform
// brings its own backend and the start-up logic stays the same.
class Platform {
   public:
    virtual ~Platform() = default;

    // False when there is no display to open a window on.
    virtual bool open_display() = 0;
    // Throws std::runtime_error on failure.
    virtual void create_main_window(const WindowSettings& settings) = 0;
    // Throws WebViewUnavailable when the runtime cannot create the view.
    virtual void create_web_view(const WebViewSettings& settings) = 0;
    // Modal error message without owner window; returns when the user dismisses it.
    virtual void show_error_dialog(std::string_view title, std::string_view text) = 0;
    // Runs until the main window is closed; returns the exit code.
    virtual int run_event_loop() = 0;
};

}  // namespace rw2
