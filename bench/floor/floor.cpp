// The floor of the start-up and memory benchmarks: the same GTK window and web view set-up as
// the game (sandboxed web process, a private scheme registered as secure), showing a one-line
// page from that scheme. Whatever the game costs above this program is its own.
//
//   rw2-floor [--automation]   (--automation lets WebKitWebDriver attach, as in the game's
//                               test build, so both are measured the same way)
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>

namespace {

constexpr char kScheme[] = "floor";
constexpr char kPage[] = "<!DOCTYPE html><html><body><p>Rabenwort floor</p></body></html>";

void answer(WebKitURISchemeRequest* request, gpointer) {
    GInputStream* stream =
        g_memory_input_stream_new_from_data(kPage, static_cast<gssize>(strlen(kPage)), nullptr);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(strlen(kPage)),
                                     "text/html");
    g_object_unref(stream);
}

WebKitWebView* the_view = nullptr;

WebKitWebView* hand_over_view(WebKitAutomationSession*, gpointer) {
    return the_view;
}

void automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, "rw2-floor");
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(hand_over_view), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    const bool automation = argc > 1 && strcmp(argv[1], "--automation") == 0;
    gtk_init(nullptr, nullptr);

    WebKitWebContext* context = webkit_web_context_new();
    webkit_web_context_set_sandbox_enabled(context, TRUE);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
    webkit_web_context_register_uri_scheme(context, kScheme, answer, nullptr, nullptr);
    if (automation) {
        webkit_web_context_set_automation_allowed(context, TRUE);
        g_signal_connect(context, "automation-started", G_CALLBACK(automation_started), nullptr);
    }

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Rabenwort floor");
    gtk_window_set_default_size(GTK_WINDOW(window), 900, 600);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    the_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "is-controlled-by-automation", automation, nullptr));
    g_signal_connect_swapped(the_view, "close", G_CALLBACK(gtk_widget_destroy), window);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(the_view));
    webkit_web_view_load_uri(the_view, "floor://localhost/");
    gtk_widget_show_all(window);

    gtk_main();
    g_object_unref(context);
    return 0;
}
