/*
 * Gives each download of a web context a destination, either through the desktop's save dialog or
 * directly in a test folder. The choice is made once, when the handlers are connected: each
 * started download then gets its own handler for the moment WebKit asks where to save. Both routes
 * clean the suggested name first and end in the same step, which turns a path into a URI or
 * cancels the download.
 */
#include "downloads.hpp"

#include <gtk/gtk.h>

#include <string>

#include "automation.hpp"

namespace rw2 {
namespace {

// Only a plain file name is taken from the page: no folders, nothing hidden.
std::string safe_file_name(const char* suggested) {
    // The base name drops folders, so "../../a/b.json" becomes "b.json"; null or empty input
    // becomes "Download".
    gchar* base = g_path_get_basename(suggested && *suggested ? suggested : "Download");
    std::string name(base);
    g_free(base);
    // A suggestion of only slashes has the base name "/", which cannot name a file.
    if (name == "." || name == "/" || name.starts_with(".")) name = "Download";
    return name;
}

void set_destination(WebKitDownload* download, const char* path) {
    // Conversion fails for a path that is not absolute, and the download is then cancelled instead
    // of left waiting.
    gchar* uri = g_filename_to_uri(path, nullptr, nullptr);
    if (!uri) {
        webkit_download_cancel(download);
        return;
    }
    // the dialog has asked before replacing a file; the test folder is the tests' own
    webkit_download_set_allow_overwrite(download, TRUE);
    webkit_download_set_destination(download, uri);
    g_free(uri);
}

GtkWindow* window_of(WebKitDownload* download) {
    WebKitWebView* view = webkit_download_get_web_view(download);
    // A widget outside a window is its own toplevel, hence the type check below; with null the
    // dialog opens without a parent.
    GtkWidget* top = view ? gtk_widget_get_toplevel(GTK_WIDGET(view)) : nullptr;
    return top && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

// Any response but accept cancels the download. Drops both the reference taken in ask_destination
// and the dialog itself, so it must run once per dialog.
void on_chosen(GtkNativeDialog* chooser, gint response, gpointer download_pointer) {
    auto* download = static_cast<WebKitDownload*>(download_pointer);
    gchar* path = response == GTK_RESPONSE_ACCEPT
                      ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser))
                      : nullptr;
    if (path) {
        set_destination(download, path);
    } else {
        webkit_download_cancel(download);
    }
    g_free(path);
    g_object_unref(download);
    g_object_unref(chooser);
}

// Answered later: the download waits for the dialog without a nested main loop.
gboolean ask_destination(WebKitDownload* download, gchar* suggested, gpointer) {
    const std::string name = safe_file_name(suggested);
    GtkFileChooserNative* chooser =
        gtk_file_chooser_native_new("Speichern unter", window_of(download),
                                    GTK_FILE_CHOOSER_ACTION_SAVE, "_Speichern", "_Abbrechen");
    GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
    gtk_file_chooser_set_do_overwrite_confirmation(files, TRUE);
    gtk_file_chooser_set_current_name(files, name.c_str());
    const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    gtk_file_chooser_set_current_folder(files, documents ? documents : g_get_home_dir());
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    // The extra reference keeps the download alive while the dialog is open.
    g_signal_connect(chooser, "response", G_CALLBACK(&on_chosen), g_object_ref(download));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
    // TRUE tells WebKit that the destination is being handled here, even though it arrives later.
    return TRUE;
}

gboolean into_test_folder(WebKitDownload* download, gchar* suggested, gpointer folder) {
    gchar* path = g_build_filename(static_cast<const char*>(folder),
                                   safe_file_name(suggested).c_str(), nullptr);
    set_destination(download, path);
    g_free(path);
    return TRUE;
}

}  // namespace

void save_downloads_by_dialog(WebKitWebContext* context, bool automation) {
    const char* folder = automation ? automation::download_folder() : nullptr;
    if (folder) {
        g_signal_connect_data(
            context, "download-started",
            G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer f) {
                // Each download owns a copy of the folder name, freed with its handler, so it does
                // not depend on the context's copy.
                g_signal_connect_data(
                    download, "decide-destination", G_CALLBACK(&into_test_folder),
                    g_strdup(static_cast<const char*>(f)), [](gpointer p, GClosure*) { g_free(p); },
                    GConnectFlags{});
            }),
            g_strdup(folder), [](gpointer p, GClosure*) { g_free(p); }, GConnectFlags{});
        return;
    }
    g_signal_connect(context, "download-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer) {
                         g_signal_connect(download, "decide-destination",
                                          G_CALLBACK(&ask_destination), nullptr);
                     }),
                     nullptr);
}

}  // namespace rw2
