#include "gtk_platform.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

namespace rw2 {
namespace {

template <typename T>
struct GObjectDeleter {
    void operator()(T* object) const {
        if (object) g_object_unref(object);
    }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

class GtkPlatform final : public Platform {
   public:
    bool open_display() override {
        g_set_prgname("rabenwort2");  // window class, matching the desktop entry
        return gtk_init_check(nullptr, nullptr);
    }

    void create_main_window(const WindowSettings& window) override {
        window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
        if (!window_) throw std::runtime_error("cannot create the main window");
        gtk_window_set_title(window_, window.title.c_str());
        gtk_window_set_default_size(window_, window.width, window.height);
        set_icon(window.icon_png);
        g_signal_connect(window_, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
        take_dropped_files();
    }

    void create_web_view(const WebViewSettings& view_settings) override {
        view_settings_ = view_settings;
        const std::string data_dir =
            std::string(g_get_user_data_dir()) + G_DIR_SEPARATOR_S + view_settings.profile_name;
        const std::string cache_dir =
            std::string(g_get_user_cache_dir()) + G_DIR_SEPARATOR_S + view_settings.profile_name;
        GObjectPtr<WebKitWebsiteDataManager> data_manager(
            webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                            "base-cache-directory", cache_dir.c_str(), nullptr));
        context_.reset(webkit_web_context_new_with_website_data_manager(data_manager.get()));
        if (!context_) throw WebViewUnavailable("the web context could not be created");
        webkit_web_context_set_sandbox_enabled(context_.get(), TRUE);
        // one page from memory: no cache of pages or resources to keep warm
        webkit_web_context_set_cache_model(context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

        // Secure and CORS-enabled, never local: local schemes break the history API.
        WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_.get());
        webkit_security_manager_register_uri_scheme_as_secure(security,
                                                              view_settings.scheme.c_str());
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security,
                                                                    view_settings.scheme.c_str());
        webkit_web_context_register_uri_scheme(context_.get(), view_settings.scheme.c_str(),
                                               &on_request, this, nullptr);

        if (view_settings.automation) enable_automation();

        WebKitSettings* settings = webkit_settings_new_with_settings(
            "enable-developer-extras", FALSE, "javascript-can-open-windows-automatically", FALSE,
            "enable-html5-local-storage", TRUE, "enable-javascript", TRUE,
            // composited layers would be drawn in software without a GPU: slower and heavier
            // than painting the page straight into the window
            "hardware-acceleration-policy", WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, nullptr);
        GObjectPtr<WebKitWebsitePolicies> policies(
            webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr));
        GtkWidget* widget = GTK_WIDGET(
            g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "settings", settings,
                         "website-policies", policies.get(), "is-controlled-by-automation",
                         view_settings.automation ? TRUE : FALSE, nullptr));
        g_object_unref(settings);
        if (!widget || !WEBKIT_IS_WEB_VIEW(widget)) {
            throw WebViewUnavailable("the web view could not be created");
        }
        view_ = WEBKIT_WEB_VIEW(widget);

        g_signal_connect(view_, "decide-policy", G_CALLBACK(&on_decide_policy), this);
        g_signal_connect(view_, "create", G_CALLBACK(&on_create), this);
        g_signal_connect(view_, "context-menu", G_CALLBACK(&on_context_menu), nullptr);
        if (view_settings.automation) {
            g_signal_connect_swapped(view_, "close", G_CALLBACK(&gtk_widget_destroy), window_);
        }
        // Dropped files go to the window, which takes them and does nothing with them.
        gtk_drag_dest_unset(widget);

        gtk_container_add(GTK_CONTAINER(window_), widget);
        webkit_web_view_load_uri(view_, view_settings.start_address.c_str());
        gtk_widget_show_all(GTK_WIDGET(window_));
        gtk_widget_grab_focus(widget);
    }

    void show_error_dialog(std::string_view title, std::string_view text) override {
        const std::string message(text);
        GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                                   GTK_BUTTONS_OK, "%s", message.c_str());
        gtk_window_set_title(GTK_WINDOW(dialog), std::string(title).c_str());
        gtk_dialog_run(GTK_DIALOG(dialog));
        gtk_widget_destroy(dialog);
    }

    int run_event_loop() override {
        gtk_main();
        return 0;
    }

   private:
    void set_icon(std::span<const std::uint8_t> png) {
        GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
        if (!loader || !gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), nullptr) ||
            !gdk_pixbuf_loader_close(loader.get(), nullptr)) {
            return;  // a window without icon still works
        }
        if (GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader.get())) {
            gtk_window_set_icon(window_, icon);
        }
    }

    void take_dropped_files() {
        static const GtkTargetEntry kTargets[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
        gtk_drag_dest_set(GTK_WIDGET(window_), GTK_DEST_DEFAULT_ALL, kTargets, 1, GDK_ACTION_COPY);
        g_signal_connect(window_, "drag-data-received",
                         G_CALLBACK(+[](GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData*,
                                        guint, guint, gpointer) {}),
                         nullptr);
    }

    void enable_automation() {
        webkit_web_context_set_automation_allowed(context_.get(), TRUE);
        g_signal_connect(context_.get(), "automation-started", G_CALLBACK(&on_automation_started),
                         this);
    }

    void open_externally(const char* address) {
        GError* error = nullptr;
        if (!gtk_show_uri_on_window(window_, address, GDK_CURRENT_TIME, &error)) {
            g_clear_error(&error);  // no browser: the link simply opens nothing
        }
    }

    void apply(LinkVerdict verdict, const char* address) {
        if (verdict == LinkVerdict::OpenExternally) open_externally(address);
    }

    static const char* navigation_address(WebKitNavigationAction* action) {
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        return request ? webkit_uri_request_get_uri(request) : nullptr;
    }

    static void on_request(WebKitURISchemeRequest* request, gpointer self_pointer) {
        auto* self = static_cast<GtkPlatform*>(self_pointer);
        auto* response = new Response(
            self->view_settings_.handle_request(webkit_uri_scheme_request_get_uri(request)));
        GBytes* bytes = g_bytes_new_with_free_func(
            response->body.data(), response->body.size(),
            [](gpointer r) { delete static_cast<Response*>(r); }, response);
        GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
        const gint64 length = static_cast<gint64>(g_bytes_get_size(bytes));
        GObjectPtr<WebKitURISchemeResponse> reply(
            webkit_uri_scheme_response_new(stream.get(), length));
        webkit_uri_scheme_response_set_status(reply.get(), response->status, nullptr);
        webkit_uri_scheme_response_set_content_type(reply.get(), response->content_type.c_str());
        // The headers carry Content-Type too, or the page's fetch() sees none.
        SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
        for (const auto& [name, value] : response->headers) {
            soup_message_headers_append(headers, name.c_str(), value.c_str());
        }
        webkit_uri_scheme_response_set_http_headers(reply.get(), headers);  // takes ownership
        g_bytes_unref(bytes);
        webkit_uri_scheme_request_finish_with_response(request, reply.get());
    }

    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self_pointer) {
        auto* self = static_cast<GtkPlatform*>(self_pointer);
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
        auto* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* address = navigation_address(action);
        if (!address) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        const LinkVerdict verdict = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION
                                        ? self->view_settings_.decide_new_window(address)
                                        : self->view_settings_.decide_navigation(address);
        if (verdict == LinkVerdict::Allow) {
            webkit_policy_decision_use(decision);
        } else {
            self->apply(verdict, address);
            webkit_policy_decision_ignore(decision);
        }
        return TRUE;
    }

    // window.open(): never a new view.
    static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action,
                                gpointer self_pointer) {
        auto* self = static_cast<GtkPlatform*>(self_pointer);
        if (const char* address = navigation_address(action)) {
            self->apply(self->view_settings_.decide_new_window(address), address);
        }
        return nullptr;
    }

    static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                    WebKitHitTestResult*, gpointer) {
        return TRUE;  // no menu, and with it no inspector entry
    }

    static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                      gpointer self_pointer) {
        WebKitApplicationInfo* info = webkit_application_info_new();
        webkit_application_info_set_name(info, "rabenwort2");
        webkit_application_info_set_version(info, 0, 1, 0);
        webkit_automation_session_set_application_info(session, info);
        webkit_application_info_unref(info);
        g_signal_connect(session, "create-web-view",
                         G_CALLBACK(+[](WebKitAutomationSession*, gpointer s) -> WebKitWebView* {
                             return static_cast<GtkPlatform*>(s)->view_;
                         }),
                         self_pointer);
    }

    GtkWindow* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    GObjectPtr<WebKitWebContext> context_;
    WebViewSettings view_settings_;
};

}  // namespace

std::unique_ptr<Platform> make_gtk_platform() {
    return std::make_unique<GtkPlatform>();
}

}  // namespace rw2
