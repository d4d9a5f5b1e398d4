// A page whose process stops answering (a deadlock, an endless loop) would leave a dead window
// until the player closes it. The watchdog ends that process and shows the start page again in
// a fresh one, as after a crash, and tells the player why.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

namespace rw2 {

// Watches `view` for the life of the view. When the web view reports its web process
// unresponsive and it stays so for a short grace time, the process is ended, `start_address`
// loaded in a new one, and a message shown over `window`.
void restart_unresponsive_pages(WebKitWebView* view, GtkWindow* window, std::string start_address);

}  // namespace rw2
