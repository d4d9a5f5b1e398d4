#pragma once

#include <string_view>

#include "version.hpp"

namespace rw2 {

struct WindowConfig {
    std::string_view title;
    int width;
    int height;
};

// Fixed at build time: no command line, environment or file changes it. (The backends take the
// user's folders from the desktop; only automation builds read an argument, --automation.)
struct AppConfig {
    std::string_view program_name;  // the executable, its desktop entry and window class
    Version version;
    std::string_view identifier;  // names the profile folder
    WindowConfig main_window;
    std::string_view scheme;             // private content scheme
    std::string_view content_origin;     // "<scheme>://localhost", the same on every run
    std::string_view dev_server_origin;  // development builds load the UI from here
    // Addresses starting with this prefix may be handed to the system's browser.
    std::string_view maker_website;
};

inline constexpr AppConfig kAppConfig{
    .program_name = RW2_PROGRAM_NAME,
    .version = parse_version(RW2_VERSION),
    .identifier = "com.nebelfjord.rabenwort2",
    .main_window = {.title = "Rabenwort 2 \u2013 Nebelfjord", .width = 900, .height = 600},
    .scheme = "rabenwort",
    .content_origin = "rabenwort://localhost",
    .dev_server_origin = "http://localhost:" RW2_DEV_SERVER_PORT,
    .maker_website = "https://nebelfjord.example/",
};

}  // namespace rw2
