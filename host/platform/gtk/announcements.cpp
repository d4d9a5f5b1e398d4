#include "announcements.hpp"

namespace rw2 {
namespace {

constexpr const char* kHandlerName = "rw2Announce";

// Notifications kept in the tree after they were shown: a screen reader reads each one's name
// some time after it appeared, so a burst of announcements must not take the earlier ones away.
constexpr guint kShownNotifications = 16;

AtkStateSet* shown_states() {
    AtkStateSet* states = atk_state_set_new();
    atk_state_set_add_state(states, ATK_STATE_VISIBLE);
    atk_state_set_add_state(states, ATK_STATE_SHOWING);
    return states;
}

}  // namespace
}  // namespace rw2

// One announcement: a notification whose name is the text, shown from the start. A screen
// reader speaks a notification inside a status bar as its bare text, without naming the role.
struct Rw2Notice {
    AtkObject parent_instance;
};
struct Rw2NoticeClass {
    AtkObjectClass parent_class;
};
G_DEFINE_TYPE(Rw2Notice, rw2_notice, ATK_TYPE_OBJECT)

static AtkStateSet* rw2_notice_ref_state_set(AtkObject*) {
    return rw2::shown_states();
}
static void rw2_notice_init(Rw2Notice*) {}
static void rw2_notice_class_init(Rw2NoticeClass* klass) {
    ATK_OBJECT_CLASS(klass)->ref_state_set = rw2_notice_ref_state_set;
}

// The status bar that holds the latest notifications, a child of the window's accessible.
struct Rw2NoticeBar {
    AtkObject parent_instance;
    GPtrArray* shown;  // the notifications, oldest first; each a reference of ours
};
struct Rw2NoticeBarClass {
    AtkObjectClass parent_class;
};
G_DEFINE_TYPE(Rw2NoticeBar, rw2_notice_bar, ATK_TYPE_OBJECT)

static Rw2NoticeBar* as_bar(gpointer object) {
    return G_TYPE_CHECK_INSTANCE_CAST(object, rw2_notice_bar_get_type(), Rw2NoticeBar);
}
static gint rw2_notice_bar_get_n_children(AtkObject* bar) {
    return static_cast<gint>(as_bar(bar)->shown->len);
}
static AtkObject* rw2_notice_bar_ref_child(AtkObject* bar, gint index) {
    GPtrArray* shown = as_bar(bar)->shown;
    if (index < 0 || static_cast<guint>(index) >= shown->len) return nullptr;
    return ATK_OBJECT(g_object_ref(g_ptr_array_index(shown, index)));
}
static AtkStateSet* rw2_notice_bar_ref_state_set(AtkObject*) {
    return rw2::shown_states();
}
static void rw2_notice_bar_finalize(GObject* bar) {
    g_ptr_array_unref(as_bar(bar)->shown);
    G_OBJECT_CLASS(rw2_notice_bar_parent_class)->finalize(bar);
}
static void rw2_notice_bar_init(Rw2NoticeBar* bar) {
    bar->shown = g_ptr_array_new_with_free_func(g_object_unref);
}
static void rw2_notice_bar_class_init(Rw2NoticeBarClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_n_children = rw2_notice_bar_get_n_children;
    atk->ref_child = rw2_notice_bar_ref_child;
    atk->ref_state_set = rw2_notice_bar_ref_state_set;
    G_OBJECT_CLASS(klass)->finalize = rw2_notice_bar_finalize;
}

namespace rw2 {

std::optional<std::string> announcement_text(std::string_view message) {
    if (message.size() > kMaxAnnouncementBytes) return std::nullopt;
    if (!g_utf8_validate(message.data(), static_cast<gssize>(message.size()), nullptr)) {
        return std::nullopt;
    }
    std::string text;
    bool gap = false;
    const char* end = message.data() + message.size();
    for (const char* at = message.data(); at < end;) {
        const char* next = g_utf8_next_char(at);
        const gunichar c = g_utf8_get_char(at);
        if (g_unichar_isspace(c) || g_unichar_iscntrl(c)) {
            gap = !text.empty();
        } else {
            if (gap) text += ' ';
            gap = false;
            text.append(at, next);
        }
        at = next;
    }
    if (text.empty()) return std::nullopt;
    return text;
}

Announcements::Announcements(WebKitWebView* view, GtkWindow* window)
    : content_(WEBKIT_USER_CONTENT_MANAGER(
          g_object_ref(webkit_web_view_get_user_content_manager(view)))),
      bar_(ATK_OBJECT(g_object_new(rw2_notice_bar_get_type(), nullptr))) {
    atk_object_set_role(bar_, ATK_ROLE_STATUSBAR);
    atk_object_set_parent(bar_, gtk_widget_get_accessible(GTK_WIDGET(window)));
    const std::string signal = std::string("script-message-with-reply-received::") + kHandlerName;
    handler_ = g_signal_connect(content_, signal.c_str(), G_CALLBACK(&on_message), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(content_, kHandlerName,
                                                                           nullptr);
}

Announcements::~Announcements() {
    webkit_user_content_manager_unregister_script_message_handler(content_, kHandlerName);
    g_signal_handler_disconnect(content_, handler_);
    g_object_unref(content_);
    g_object_unref(bar_);
}

void Announcements::announce(const std::string& text) {
    AtkObject* notice = ATK_OBJECT(g_object_new(rw2_notice_get_type(), nullptr));
    atk_object_set_role(notice, ATK_ROLE_NOTIFICATION);
    atk_object_set_name(notice, text.c_str());
    atk_object_set_parent(notice, bar_);
    GPtrArray* shown = as_bar(bar_)->shown;
    if (shown->len == kShownNotifications) {
        // the bar's reference goes; the oldest lives on while an event or a reader holds it
        AtkObject* oldest = ATK_OBJECT(g_object_ref(g_ptr_array_index(shown, 0)));
        g_ptr_array_remove_index(shown, 0);
        g_signal_emit_by_name(bar_, "children-changed::remove", 0, oldest);
        g_object_unref(oldest);
    }
    g_ptr_array_add(shown, notice);
    g_signal_emit_by_name(bar_, "children-changed::add", shown->len - 1, notice);
    atk_object_notify_state_change(notice, ATK_STATE_SHOWING, TRUE);
}

gboolean Announcements::on_message(WebKitUserContentManager*, JSCValue* value,
                                   WebKitScriptMessageReply*, gpointer self) {
    if (!jsc_value_is_string(value)) return FALSE;
    gchar* message = jsc_value_to_string(value);
    const auto text = announcement_text(message);
    g_free(message);
    if (text) static_cast<Announcements*>(self)->announce(*text);
    return FALSE;  // answered with undefined
}

}  // namespace rw2
