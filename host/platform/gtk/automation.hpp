// WebDriver support for the desktop end-to-end tests. Built only with RW2_AUTOMATION (the
// automation build); every other build gets the empty stand-ins below, so the shipped program
// holds none of it.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

#include "platform.hpp"  // of the core

namespace rw2::automation {

#ifdef RW2_AUTOMATION
inline constexpr bool kBuilt = true;

// Lets WebDriver sessions drive the context; a session's page is `first_view()`.
void allow_sessions(WebKitWebContext* context, const WebContextSettings& settings,
                    std::function<WebKitWebView*()> first_view);

// The property that marks a new view as driven by WebDriver, or nullptr (which ends the
// property list of g_object_new there).
const char* controlled_view_property(bool automation);

// WebDriver closes a window by closing its view: the window goes with it.
void close_window_with_view(WebKitWebView* view, GtkWindow* window);

// The folder RW2_DOWNLOAD_FOLDER names, which takes downloads without a dialog (WebDriver
// cannot drive one); nullptr when unset.
const char* download_folder();
#else
inline constexpr bool kBuilt = false;
inline void allow_sessions(WebKitWebContext*, const WebContextSettings&,
                           std::function<WebKitWebView*()>) {}
inline const char* controlled_view_property(bool) {
    return nullptr;
}
inline void close_window_with_view(WebKitWebView*, GtkWindow*) {}
inline const char* download_folder() {
    return nullptr;
}
#endif

}  // namespace rw2::automation
