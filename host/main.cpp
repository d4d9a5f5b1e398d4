// Entry of the desktop program: hands over to the start-up routine at once.
#include <iostream>

#include "platform/backend.hpp"
#include "src/embedded.hpp"
#include "src/startup.hpp"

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
    const auto platform = rw2::make_platform();
    return rw2::run_application(
        *platform, rw2::kAppConfig,
        {.resources = rw2::embedded::web_resources(), .icons = rw2::embedded::icon_resources()},
        {.dev_server = dev_server, .automation = automation}, std::cerr);
}
