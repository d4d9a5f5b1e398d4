#pragma once

#include <cstddef>
#include <ostream>
#include <string_view>

#include "app_context.hpp"
#include "platform.hpp"

namespace rw2 {

inline constexpr int kExitFailure = 101;
inline constexpr std::size_t kContextStackSize = 8 * 1024 * 1024;
// Added to the start address when nothing can be kept, so the page can tell the player.
inline constexpr std::string_view kMemoryStorageQuery = "?storage=memory";

struct StartOptions {
    bool dev_server = false;  // load the UI from the local dev server instead of the table
    bool automation = false;  // test builds only
};

// Builds the context on its own thread, opens the main window with its web view and runs the
// event loop. Returns the process exit code; fatal errors are written to `errors`.
int run_application(Platform& platform, const AppConfig& config, const AppSources& sources,
                    const StartOptions& options, std::ostream& errors);

}  // namespace rw2
