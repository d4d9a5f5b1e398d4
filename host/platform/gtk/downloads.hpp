// Files the page hands over as downloads (the Lernstand export): saved where the player
// chooses in the desktop's own save dialog.
#pragma once

#include <webkit2/webkit2.h>

namespace rw2 {

// Asks for a destination for every download of the context. `automation` (test builds under
// WebDriver only) lets RW2_DOWNLOAD_FOLDER name a folder that takes downloads without a dialog,
// which WebDriver cannot drive.
void save_downloads_by_dialog(WebKitWebContext* context, bool automation);

}  // namespace rw2
