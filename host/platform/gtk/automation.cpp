/*
 * Wires WebKit's automation signals to callbacks: a starting session is told the program's name
 * and version, and its later request for a view is answered by a stored function.
 */
#include "automation.hpp"

#include <cstdlib>
#include <memory>
#include <utility>

namespace rw2::automation {
namespace {

// Kept on the heap because both signals fire after allow_sessions has returned.
struct Session {
    WebContextSettings settings;
    std::function<WebKitWebView*()> first_view;
};

void on_session_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer state) {
    const auto* started = static_cast<const Session*>(state);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, started->settings.program_name.c_str());
    const Version& version = started->settings.version;
    webkit_application_info_set_version(info, version.major, version.minor, version.patch);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view",
                     G_CALLBACK(+[](WebKitAutomationSession*, gpointer s) -> WebKitWebView* {
                         // Evaluated at each request, so the view may be created after
                         // allow_sessions runs.
                         return static_cast<const Session*>(s)->first_view();
                     }),
                     state);
}

}  // namespace

void allow_sessions(WebKitWebContext* context, const WebContextSettings& settings,
                    std::function<WebKitWebView*()> first_view) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    auto* session = new Session{settings, std::move(first_view)};
    // The closure owns the Session and deletes it when the handler goes away; the create-web-view
    // handler only borrows it.
    g_signal_connect_data(
        context, "automation-started", G_CALLBACK(&on_session_started), session,
        [](gpointer s, GClosure*) { delete static_cast<Session*>(s); }, GConnectFlags{});
}

const char* controlled_view_property(bool automation) {
    return automation ? "is-controlled-by-automation" : nullptr;
}

void close_window_with_view(WebKitWebView* view, GtkWindow* window) {
    // Swapped, so gtk_widget_destroy receives the window instead of the emitting view.
    g_signal_connect_swapped(view, "close", G_CALLBACK(&gtk_widget_destroy), window);
}

const char* download_folder() {
    const char* folder = std::getenv("RW2_DOWNLOAD_FOLDER");
    // An empty value counts as unset; the returned string belongs to the environment, so callers
    // must not free it.
    return folder && *folder ? folder : nullptr;
}

}  // namespace rw2::automation
