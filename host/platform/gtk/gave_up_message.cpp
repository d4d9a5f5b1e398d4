#include "gave_up_message.hpp"

#include <gtk/gtk.h>

namespace rw2 {

void tell_player_game_gave_up() {
    // the supervisor never opened the display itself: its game did, in another process
    if (!gtk_init_check(nullptr, nullptr)) return;
    GtkWidget* dialog =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s",
                               "Das Spiel ist mehrmals hintereinander abgestürzt und wurde "
                               "beendet.");
    gtk_message_dialog_format_secondary_text(
        GTK_MESSAGE_DIALOG(dialog), "%s",
        "Starte es noch einmal. Was als gespeichert gemeldet wurde, bleibt erhalten.");
    gtk_window_set_title(GTK_WINDOW(dialog), "Rabenwort 2 – Spiel beendet");
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

}  // namespace rw2
