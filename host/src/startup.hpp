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

// What the player is told when the web view runtime is there but does not start.
inline constexpr std::string_view kViewFailedTitle = "Rabenwort 2 kann nicht starten";
inline constexpr std::string_view kViewNoAccessText =
    "Rabenwort 2 darf in seinem Datenordner nicht schreiben. Darum kann das Spiel nicht "
    "starten.\n\nMelde dich mit deinem eigenen Benutzerkonto an – oder bitte die Person, die "
    "den Computer betreut, dir Schreibrechte für deinen Ordner „AppData\\Local“ zu geben.";
inline constexpr std::string_view kViewDiskFullText =
    "Auf dem Datenträger ist kein Platz mehr. Darum kann das Spiel nicht starten.\n\nMach "
    "etwas Platz frei und starte Rabenwort 2 dann noch einmal.";
inline constexpr std::string_view kViewInUseText =
    "Der Datenordner von Rabenwort 2 wird gerade von einem anderen Programm benutzt. Darum kann "
    "das Spiel nicht starten.\n\nSchließe alle Fenster von Rabenwort 2, warte einen Moment und "
    "starte das Spiel dann noch einmal.";
inline constexpr std::string_view kViewOtherText =
    "Die Anzeige des Spiels (WebView2) ließ sich nicht starten.\n\nStarte Rabenwort 2 noch "
    "einmal. Hilft das nicht, starte den Computer neu oder installiere die WebView2-Runtime "
    "neu.";
// What the player is told when there is no folder to keep the profile in.
inline constexpr std::string_view kNoDataFolderProblem =
    "the folder for local application data cannot be found";

struct StartOptions {
    bool dev_server = false;  // load the UI from the local dev server instead of the table
    bool automation = false;  // test builds only
};

// Builds the context on its own thread, opens the main window with its web view and runs the
// event loop. Returns the process exit code; fatal errors are written to `errors`.
int run_application(Platform& platform, const AppConfig& config, const AppSources& sources,
                    const StartOptions& options, std::ostream& errors);

}  // namespace rw2
