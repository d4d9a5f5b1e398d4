// Entry of the desktop program: hands over to the start-up routine at once.
#include <iostream>
#include <span>

#include "platform/gtk/gtk_platform.hpp"
#include "src/startup.hpp"

namespace rw2::embedded {
std::span<const ResourceEntry> web_resources();
std::span<const ResourceEntry> icon_resources();
}  // namespace rw2::embedded

#ifdef RW2_AUTOMATION
#include <string_view>
int main(int argc, char** argv) {
    // Only test builds read an argument: WebDriver starts them with --automation.
    const bool automation = argc > 1 && std::string_view(argv[1]) == "--automation";
#else
int main() {
    const bool automation = false;
#endif
#ifdef RW2_DEV_SERVER
    constexpr bool dev_server = true;
#else
    constexpr bool dev_server = false;
#endif
    rw2::StartOptions options;
    options.dev_server = dev_server;
    options.automation = automation;
    const auto platform = rw2::make_gtk_platform();
    return rw2::run_application(
        *platform, rw2::kAppConfig,
        {.resources = rw2::embedded::web_resources(), .icons = rw2::embedded::icon_resources()},
        options, std::cerr);
}
