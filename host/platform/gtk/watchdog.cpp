/*
 * Loads the start page again when the web process hangs. A change to unresponsive starts a single
 * timer; if the process answers before it fires, the timer is cancelled, otherwise the callback
 * checks once more, ends the process, loads the start address and shows a message. A Watch carries
 * the timer and the message between these callbacks and belongs to the view.
 */
#include "watchdog.hpp"

#include <memory>

namespace rw2 {
namespace {

// The web view reports a process unresponsive after a few seconds without an answer; a process
// that is only busy usually answers again within this much more.
constexpr guint kGraceMillis = 2000;

constexpr const char* kRestartedText = "Das Spiel hat nicht mehr reagiert und wurde neu geladen.";
constexpr const char* kRestartedDetail = "Was als gespeichert gemeldet wurde, bleibt erhalten.";

// Owned by the view through its object data. The timer and the dialog both hold a raw pointer to
// it, so the destructor has to end them before the memory goes.
struct Watch {
    WebKitWebView* view;
    GtkWindow* window;
    std::string start_address;
    guint pending = 0;
    GtkWidget* message = nullptr;

    ~Watch() {
        if (pending) g_source_remove(pending);
        // This runs the "destroy" handler, which sets message to null while the Watch still
        // exists.
        if (message) gtk_widget_destroy(message);
    }
};

void tell_player(Watch* watch) {
    if (watch->message) return;  // still shown from the last time
    watch->message = gtk_message_dialog_new(watch->window, GTK_DIALOG_DESTROY_WITH_PARENT,
                                            GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s", kRestartedText);
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(watch->message), "%s",
                                             kRestartedDetail);
    gtk_window_set_title(GTK_WINDOW(watch->message), "Spiel neu geladen");
    g_signal_connect(watch->message, "response", G_CALLBACK(&gtk_widget_destroy), nullptr);
    // Runs whether the OK button or the closing of the parent window ends the dialog, so message
    // does not go on pointing at a destroyed widget.
    g_signal_connect(watch->message, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer w) {
                         static_cast<Watch*>(w)->message = nullptr;
                     }),
                     watch);
    gtk_widget_show(watch->message);
}

gboolean restart_if_still_unresponsive(gpointer watch_pointer) {
    auto* watch = static_cast<Watch*>(watch_pointer);
    // The timer ends with this call, so its id must not be left for a later g_source_remove().
    watch->pending = 0;
    if (webkit_web_view_get_is_web_process_responsive(watch->view)) return G_SOURCE_REMOVE;
    g_printerr("the page stopped answering; its process is ended and the page loaded again\n");
    // ended by the program: the crash handler leaves this one to us
    webkit_web_view_terminate_web_process(watch->view);
    webkit_web_view_load_uri(watch->view, watch->start_address.c_str());
    tell_player(watch);
    return G_SOURCE_REMOVE;
}

void on_responsiveness_changed(WebKitWebView* view, GParamSpec*, gpointer watch_pointer) {
    auto* watch = static_cast<Watch*>(watch_pointer);
    if (webkit_web_view_get_is_web_process_responsive(view)) {
        if (watch->pending) g_source_remove(watch->pending);
        watch->pending = 0;
    } else if (!watch->pending) {
        watch->pending = g_timeout_add(kGraceMillis, &restart_if_still_unresponsive, watch);
    }
}

}  // namespace

void restart_unresponsive_pages(WebKitWebView* view, GtkWindow* window, std::string start_address) {
    auto* watch =
        new Watch{.view = view, .window = window, .start_address = std::move(start_address)};
    g_object_set_data_full(G_OBJECT(view), "rw2-watchdog", watch,
                           [](gpointer w) { delete static_cast<Watch*>(w); });
    g_signal_connect(view, "notify::is-web-process-responsive",
                     G_CALLBACK(&on_responsiveness_changed), watch);
}

}  // namespace rw2
