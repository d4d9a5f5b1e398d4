#pragma once

#include <cstddef>
#include <ostream>
#include <string_view>

#include "app_context.hpp"
#include "platform.hpp"

namespace rw2 {

inline constexpr int kExitFailure = 101;
inline constexpr std::size_t kContextStackSize = 8 * 1024 * 1024;
// Added to the start address when nothing can be kept, so the page can tell the player: the
// profile folder is unusable and the page plays from memory, or it can only be read and the
// page works on a copy of it that is dropped at the end.
inline constexpr std::string_view kMemoryStorageQuery = "?storage=memory";
inline constexpr std::string_view kReadOnlyStorageQuery = "?storage=readonly";

// What the player is told when the game already running on the profile does not answer.
inline constexpr std::string_view kNotAnsweringTitle = "Rabenwort 2 antwortet nicht";
inline constexpr std::string_view kNotAnsweringText =
    "Rabenwort 2 läuft schon, reagiert aber gerade nicht. Darum öffnet sich kein neues "
    "Fenster.\n\nWarte einen Moment und starte das Spiel dann noch einmal – oder beende das "
    "laufende Spiel.";

struct StartOptions {
    bool dev_server = false;  // load the UI from the local dev server instead of the table
    bool automation = false;  // test builds only
};

// Builds the context on its own thread, opens the main window with its web view and runs the
// event loop. Returns the process exit code; fatal errors are written to `errors`.
int run_application(Platform& platform, const AppConfig& config, const AppSources& sources,
                    const StartOptions& options, std::ostream& errors);

}  // namespace rw2
