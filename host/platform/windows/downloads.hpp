// Files the page hands over as downloads (the Lernstand export): saved where the player
// chooses in the system's save dialog.
#pragma once

// clang-format off
#include <windows.h>
// clang-format on
#include <WebView2.h>

#include <functional>

namespace rw2 {

// Asks for a destination for every download of the view, in a save dialog owned by `owner`.
// `automation` (test builds under WebDriver only) sends them to automation::download_folder()
// instead, when one is named. The dialog is shown through `run_later`, after the
// runtime's event handler has returned (no modal window inside a handler).
void save_downloads_by_dialog(ICoreWebView2* view, HWND owner, bool automation,
                              const std::function<void(std::function<void()>)>& run_later);

}  // namespace rw2
