#pragma once

#include <cstddef>
#include <functional>
#include <ostream>

#include "../platform/platform.hpp"
#include "app_context.hpp"

namespace rw2 {

inline constexpr int kExitFailure = 101;
inline constexpr std::size_t kContextStackSize = 8 * 1024 * 1024;

struct StartOptions {
    bool dev_server = false;  // load the UI from the local dev server instead of the table
    bool automation = false;  // test builds only
    // Starts the context thread; replaceable so tests can make it fail.
    std::function<bool(std::size_t, const char*, const std::function<void()>&)> run_on_thread;
};

// Builds the context on its own thread, opens the main window with its web view and runs the
// event loop. Returns the process exit code; fatal errors are written to `errors`.
int run_application(Platform& platform, const AppConfig& config, const AppSources& sources,
                    const StartOptions& options, std::ostream& errors);

}  // namespace rw2
