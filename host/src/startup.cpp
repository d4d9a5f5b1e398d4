#include "startup.hpp"

#include <exception>
#include <optional>
#include <string>

#include "../platform/thread.hpp"

namespace rw2 {
namespace {

constexpr std::string_view kMissingRuntimeText =
    "Could not create the web view.\n\n"
    "Make sure the WebKitGTK 4.1 runtime (libwebkit2gtk-4.1-0) is installed.\n\n";

}  // namespace

int run_application(Platform& platform, const AppConfig& config, const AppSources& sources,
                    const StartOptions& options, std::ostream& errors) {
    // Building the context needs more stack than the main thread may have.
    std::optional<AppContext> context;
    std::string context_error;
    const auto build = [&] {
        try {
            context = build_app_context(config, sources);
        } catch (const std::exception& e) {
            context_error = e.what();
        }
    };
    const auto& start_thread = options.run_on_thread ? options.run_on_thread : run_on_thread;
    if (!start_thread(kContextStackSize, "rw2-context", build)) {
        errors << "unable to create thread with 8MiB stack\n";
        return kExitFailure;
    }
    if (!context) {
        errors << "the application context failed during its creation: " << context_error << '\n';
        return kExitFailure;
    }

    if (!platform.open_display()) {
        errors << "failed to run the application: no display to open the window on "
                  "(is DISPLAY or WAYLAND_DISPLAY set?)\n";
        return kExitFailure;
    }

    try {
        platform.create_main_window(WindowSettings{.title = std::string(config.main_window.title),
                                                   .width = config.main_window.width,
                                                   .height = config.main_window.height,
                                                   .icon_png = context->window_icon_png});
    } catch (const std::exception& e) {
        errors << "failed to run the application: " << e.what() << '\n';
        return kExitFailure;
    }

    const ResourceTable table = context->resources;
    const std::string origin(options.dev_server ? config.dev_server_origin : config.content_origin);
    const std::string website(config.maker_website);
    WebViewSettings view{
        .profile_name = std::string(config.identifier),
        .scheme = std::string(config.scheme),
        .start_address = origin + "/",
        .handle_request =
            [table, content_origin = std::string(config.content_origin)](std::string_view a) {
                return handle_request(table, a, content_origin);
            },
        .decide_navigation =
            [origin, website](std::string_view a) { return decide_navigation(a, origin, website); },
        .decide_new_window =
            [website](std::string_view a) { return decide_new_window(a, website); },
        .automation = options.automation,
    };
    try {
        platform.create_web_view(view);
    } catch (const WebViewUnavailable& e) {
        platform.show_error_dialog("Error", std::string(kMissingRuntimeText) + e.what());
        errors << "Failed to setup app: " << e.what() << '\n';
        return kExitFailure;
    } catch (const std::exception& e) {
        errors << "failed to run the application: " << e.what() << '\n';
        return kExitFailure;
    }

    return platform.run_event_loop();
}

}  // namespace rw2
