#pragma once

#include <string_view>

namespace rw2 {

struct WindowConfig {
    std::string_view label;
    std::string_view title;
    int width;
    int height;
};

// Fixed at build time; the program reads no command line, environment or file of its own.
struct AppConfig {
    std::string_view product_name;
    std::string_view version;
    std::string_view identifier;  // names the profile folder
    WindowConfig main_window;
    std::string_view scheme;             // private content scheme
    std::string_view content_origin;     // "<scheme>://localhost", the same on every run
    std::string_view dev_server_origin;  // development builds load the UI from here
    // Addresses starting with this prefix may be handed to the system's browser.
    std::string_view maker_website;
};

inline constexpr AppConfig kAppConfig{
    .product_name = "Rabenwort 2 \u2013 Nebelfjord",
    .version = "0.1.0",
    .identifier = "com.nebelfjord.rabenwort2",
    .main_window = {.label = "main",
                    .title = "Rabenwort 2 \u2013 Nebelfjord",
                    .width = 900,
                    .height = 600},
    .scheme = "rabenwort",
    .content_origin = "rabenwort://localhost",
    .dev_server_origin = "http://localhost:8081",
    .maker_website = "https://nebelfjord.example/",
};

}  // namespace rw2
