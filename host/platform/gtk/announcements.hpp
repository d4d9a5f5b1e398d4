// What the page's live regions say, relayed to the screen reader through the window's
// accessibility tree. The web view reports no change of a live region to assistive technology,
// so the page posts each announcement to the script message handler "rw2Announce", and the
// window shows it as a notification in a status bar of its own: a screen reader speaks a
// notification as it appears, without the focus moving.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rw2 {

// Longest announcement taken, in bytes; the page's longest (a long word spelled letter by letter)
// is a few hundred.
constexpr std::size_t kMaxAnnouncementBytes = 1000;

// The text to speak for a message from the page: valid UTF-8 of at most kMaxAnnouncementBytes,
// control characters and runs of white space as one space, trimmed. Nothing for a message that
// is none of that, or only white space.
std::optional<std::string> announcement_text(std::string_view message);

// Takes the announcements of one web view's page and shows them in `window`'s accessibility
// tree, one notification per announcement, in the order posted. Lives no longer than the view.
class Announcements {
   public:
    Announcements(WebKitWebView* view, GtkWindow* window);
    ~Announcements();
    Announcements(const Announcements&) = delete;
    Announcements& operator=(const Announcements&) = delete;

    // Shows `text` (already checked) as a new notification.
    void announce(const std::string& text);

   private:
    static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                               WebKitScriptMessageReply*, gpointer self);

    WebKitUserContentManager* content_;  // a reference of our own
    gulong handler_ = 0;
    AtkObject* bar_;  // the status bar; owns the notifications it shows
};

}  // namespace rw2
