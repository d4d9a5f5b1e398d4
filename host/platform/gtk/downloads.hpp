// Files the page hands over as downloads (the Lernstand export): saved where the player
// chooses in the desktop's own save dialog.
#pragma once

#include <webkit2/webkit2.h>

namespace rw2 {

// Asks for a destination for every download of the context. `automation` (test builds under
// WebDriver only) sends them to automation::download_folder() instead, when one is named.
void save_downloads_by_dialog(WebKitWebContext* context, bool automation);

}  // namespace rw2
