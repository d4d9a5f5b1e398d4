// The Linux desktop: GTK 3 windows with WebKitGTK 4.1 web views, POSIX threads, and the
// session bus (or a lock in the profile folder) to keep one process per profile.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include "../backend.hpp"
#include "announcements.hpp"
#include "automation.hpp"
#include "downloads.hpp"
#include "gave_up_message.hpp"
#include "hand_over.hpp"
#include "posix_thread.hpp"
#include "processes.hpp"
#include "profile_folder.hpp"  // of the core
#include "profile_lock.hpp"
#include "record_channel.hpp"
#include "storage_room.hpp"  // of the core
#include "supervisor.hpp"
#include "user_folders.hpp"
#include "watchdog.hpp"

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

constexpr std::string_view kMissingRuntimeText =
    "Could not create the web view.\n\n"
    "Make sure the WebKitGTK 4.1 runtime (libwebkit2gtk-4.1-0) is installed.\n\n";

// A web process that dies again this soon after being replaced is given a pause first, so a
// page that kills its process cannot keep the machine busy restarting it.
constexpr auto kRestartPause = std::chrono::seconds(5);

constexpr const char* kOpenWindowAction = "open-window";

// Later starts open at most this many windows together; past it a start shows the newest one,
// so that a process asking again and again cannot fill the desktop.
constexpr std::size_t kMaxWindows = 4;

class GtkPlatform;

struct MainWindow {
    GtkPlatform* platform;
    MainWindowSettings settings;
    GtkWindow* window = nullptr;
    WebKitWebView* view = nullptr;
    // what the page's live regions say, for screen readers
    std::unique_ptr<Announcements> announcements = nullptr;
    std::chrono::steady_clock::time_point last_restart{};
    guint pending_restart = 0;
};

// Bus names allow letters, digits and "_" in their elements; one name per profile folder, so
// starts on different profiles never meet.
std::string application_id(std::string_view identifier, const std::filesystem::path& profile) {
    std::error_code ignored;
    const std::string folder = std::filesystem::weakly_canonical(profile, ignored).string();
    gchar* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, folder.c_str(), -1);
    std::string id = std::string(identifier) + ".profile_" + std::string(digest, 16);
    g_free(digest);
    return id;
}

class GtkPlatform final : public Platform {
   public:
    bool run_on_thread(std::size_t stack_size, const char* name,
                       const std::function<void()>& task) override {
        return run_on_posix_thread(stack_size, name, task);
    }

    std::filesystem::path user_data_folder() override { return user_folders_.data_folder(); }

    void open_display() override {
        // The page is painted without the GPU (see the web view's settings): GTK need not load
        // a GL driver to choose visuals for GL, nor the web view its GPU renderer, each of which
        // costs this process megabytes. A value set from outside is kept.
        g_setenv("GDK_GL", "disable", FALSE);
        g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
        // Nor need the web view set up a GL driver here only to learn which render device to
        // hand a web process that paints without one: that held up the web process's start and
        // cost this process 24 MiB. Without the GPU renderer no device is named.
        if (g_strcmp0(g_getenv("WEBKIT_DISABLE_DMABUF_RENDERER"), "1") == 0) {
            g_setenv("WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/null", FALSE);
        }
        if (!gtk_init_check(nullptr, nullptr)) {
            throw DisplayUnavailable(
                "no display to open the window on (is DISPLAY or WAYLAND_DISPLAY set?)");
        }
    }

    bool hand_over_to_running_instance(std::string_view identifier,
                                       const std::filesystem::path& profile,
                                       bool automation) override {
        const auto give_up = std::chrono::steady_clock::now() + kHandOverPatience;
        const std::string id = application_id(identifier, profile);
        // Test builds under WebDriver never hand over: the driver waits for this process.
        const bool driven = automation::kBuilt && automation;
        application_.reset(g_application_new(
            id.c_str(), driven ? G_APPLICATION_NON_UNIQUE : G_APPLICATION_DEFAULT_FLAGS));
        add_open_window_action();
        bool registered = false;
        {
            // a stopped game holds the registration up: it asks that game for its actions
            Deadline cancel_at(give_up);
            GError* error = nullptr;
            // Without a session bus this process simply counts as the first; the lock decides.
            registered =
                g_application_register(application_.get(), cancel_at.cancellable(), &error);
            g_clear_error(&error);
        }
        if (registered && g_application_get_is_remote(application_.get())) {
            if (ask_over_bus(id, give_up)) return true;
            throw HandOverUnanswered("the game running on the profile " + profile.string() +
                                     " does not answer on the session bus");
        }
        g_signal_connect(application_.get(), "activate", G_CALLBACK(&on_activate), this);
        const auto patience = std::chrono::duration_cast<std::chrono::milliseconds>(
            give_up - std::chrono::steady_clock::now());
        switch (profile_lock_.claim(profile, !driven,
                                    std::max(patience, std::chrono::milliseconds(0)))) {
            case ProfileLock::Claim::HandedOver:
                return true;
            case ProfileLock::Claim::Unanswered:
                throw HandOverUnanswered("another start of the program on the profile " +
                                         profile.string() + " does not answer");
            default:
                return false;
        }
    }

    void create_web_context(const WebContextSettings& settings) override {
        g_set_prgname(settings.program_name.c_str());  // window class, matching the desktop entry
        context_settings_ = settings;
        GObjectPtr<WebKitWebsiteDataManager> data_manager(
            settings.keep_data_in_memory ? webkit_website_data_manager_new_ephemeral()
                                         : persistent_data_manager(settings));
        context_.reset(webkit_web_context_new_with_website_data_manager(data_manager.get()));
        if (!context_) throw WebViewUnavailable("the web context could not be created");
        webkit_web_context_set_sandbox_enabled(context_.get(), TRUE);
        // one page from memory: no cache of pages or resources to keep warm
        webkit_web_context_set_cache_model(context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

        // Secure and CORS-enabled, never local: local schemes break the history API.
        WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_.get());
        webkit_security_manager_register_uri_scheme_as_secure(security, settings.scheme.c_str());
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security,
                                                                    settings.scheme.c_str());
        webkit_web_context_register_uri_scheme(context_.get(), settings.scheme.c_str(), &on_request,
                                               this, nullptr);
        save_downloads_by_dialog(context_.get(), settings.automation);
        if (settings.automation) {
            automation::allow_sessions(context_.get(), settings, [this]() -> WebKitWebView* {
                return windows_.empty() ? nullptr : windows_.front()->view;
            });
        }
    }

    void open_main_window(const MainWindowSettings& settings) override {
        auto shown =
            std::make_unique<MainWindow>(MainWindow{.platform = this, .settings = settings});
        MainWindow* main = shown.get();
        main->window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
        if (!main->window) throw std::runtime_error("cannot create the main window");
        GtkWidget* window_widget = GTK_WIDGET(main->window);
        gtk_window_set_title(main->window, settings.title.c_str());
        gtk_window_set_default_size(main->window, settings.width, settings.height);
        set_icon(main->window, settings.icon_png);
        take_dropped_files(main->window);

        main->view = create_view();
        if (!main->view) {
            gtk_widget_destroy(window_widget);
            throw WebViewUnavailable("the web view could not be created");
        }
        g_signal_connect(main->view, "decide-policy", G_CALLBACK(&on_decide_policy), main);
        g_signal_connect(main->view, "create", G_CALLBACK(&on_create), main);
        g_signal_connect(main->view, "context-menu", G_CALLBACK(&on_context_menu), nullptr);
        g_signal_connect(main->view, "load-failed", G_CALLBACK(&on_load_failed), nullptr);
        g_signal_connect(main->view, "web-process-terminated",
                         G_CALLBACK(&on_web_process_terminated), main);
        restart_unresponsive_pages(main->view, main->window, settings.start_address);
        if (context_settings_.automation) {
            automation::close_window_with_view(main->view, main->window);
        }
        g_signal_connect(window_widget, "destroy", G_CALLBACK(&on_window_destroyed), main);
        // Dropped files go to the window, which takes them and does nothing with them.
        gtk_drag_dest_unset(GTK_WIDGET(main->view));
        main->announcements = std::make_unique<Announcements>(main->view, main->window);

        gtk_container_add(GTK_CONTAINER(main->window), GTK_WIDGET(main->view));
        webkit_web_view_load_uri(main->view, settings.start_address.c_str());
        gtk_widget_show_all(window_widget);
        gtk_widget_grab_focus(GTK_WIDGET(main->view));
        windows_.push_back(std::move(shown));
    }

    void report_start_failure(std::string_view title, std::string_view text) override {
        const auto paragraph = text.find("\n\n");
        const std::string primary(text.substr(0, paragraph));
        const std::string secondary(
            paragraph == std::string_view::npos ? "" : text.substr(paragraph + 2));
        GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                                   GTK_BUTTONS_OK, "%s", primary.c_str());
        if (!secondary.empty()) {
            gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s",
                                                     secondary.c_str());
        }
        gtk_window_set_title(GTK_WINDOW(dialog), std::string(title).c_str());
        gtk_dialog_run(GTK_DIALOG(dialog));
        gtk_widget_destroy(dialog);
    }

    void report_missing_runtime(std::string_view error) override {
        const std::string message = std::string(kMissingRuntimeText) + std::string(error);
        GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                                   GTK_BUTTONS_OK, "%s", message.c_str());
        gtk_window_set_title(GTK_WINDOW(dialog), "Error");
        gtk_dialog_run(GTK_DIALOG(dialog));
        gtk_widget_destroy(dialog);
    }

    int run_event_loop(const std::function<void()>& open_another_window) override {
        open_another_window_ = [this, open_another_window] {
            if (windows_.size() < kMaxWindows) {
                open_another_window();
            } else {
                gtk_window_present(windows_.back()->window);
            }
        };
        profile_lock_.serve(open_another_window_);
        if (!windows_.empty()) gtk_main();
        return 0;
    }

   private:
    // Cancels a blocking call that is still running at the deadline.
    class Deadline {
       public:
        explicit Deadline(std::chrono::steady_clock::time_point at)
            : cancellable_(g_cancellable_new()), thread_([this, at] {
                  std::unique_lock lock(mutex_);
                  if (!done_.wait_until(lock, at, [this] { return finished_; })) {
                      g_cancellable_cancel(cancellable_.get());
                  }
              }) {}
        ~Deadline() {
            {
                std::lock_guard lock(mutex_);
                finished_ = true;
            }
            done_.notify_one();
            thread_.join();
        }
        GCancellable* cancellable() const { return cancellable_.get(); }

       private:
        GObjectPtr<GCancellable> cancellable_;
        std::mutex mutex_;
        std::condition_variable done_;
        bool finished_ = false;
        std::thread thread_;
    };

    // Later starts on the bus activate this action with their deadline (hand_over.hpp).
    void add_open_window_action() {
        GObjectPtr<GSimpleAction> action(
            g_simple_action_new(kOpenWindowAction, G_VARIANT_TYPE_INT64));
        g_signal_connect(action.get(), "activate",
                         G_CALLBACK(+[](GSimpleAction*, GVariant* deadline, gpointer self) {
                             auto* platform = static_cast<GtkPlatform*>(self);
                             // a start that has given up waiting gets no window
                             if (deadline && monotonic_millis() <= g_variant_get_int64(deadline) &&
                                 platform->open_another_window_) {
                                 platform->open_another_window_();
                             }
                         }),
                         this);
        g_action_map_add_action(G_ACTION_MAP(application_.get()), G_ACTION(action.get()));
    }

    // Asks the game that owns the name on the bus to open a window, and waits for its answer
    // until `give_up`.
    bool ask_over_bus(const std::string& id, std::chrono::steady_clock::time_point give_up) {
        GDBusConnection* bus = g_application_get_dbus_connection(application_.get());
        const auto now = std::chrono::steady_clock::now();
        if (!bus || now >= give_up) return false;
        std::string path = "/" + id;
        std::replace(path.begin(), path.end(), '.', '/');
        GVariantBuilder parameter, platform_data;
        g_variant_builder_init(&parameter, G_VARIANT_TYPE("av"));
        g_variant_builder_add(&parameter, "v",
                              g_variant_new_int64(monotonic_millis(answer_deadline(now, give_up))));
        g_variant_builder_init(&platform_data, G_VARIANT_TYPE("a{sv}"));
        const auto timeout =
            std::chrono::duration_cast<std::chrono::milliseconds>(give_up - now).count();
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            bus, id.c_str(), path.c_str(), "org.gtk.Actions", "Activate",
            g_variant_new("(sava{sv})", kOpenWindowAction, &parameter, &platform_data), nullptr,
            G_DBUS_CALL_FLAGS_NONE, static_cast<int>(std::max<std::int64_t>(timeout, 1)), nullptr,
            &error);
        if (!reply) {
            g_clear_error(&error);
            return false;
        }
        g_variant_unref(reply);
        return true;
    }

    static WebKitWebsiteDataManager* persistent_data_manager(const WebContextSettings& settings) {
        const std::string cache_folder = std::string(g_get_user_cache_dir()) + G_DIR_SEPARATOR_S +
                                         settings.profile_folder.filename().string();
        return webkit_website_data_manager_new(
            "base-data-directory", settings.profile_folder.c_str(), "base-cache-directory",
            cache_folder.c_str(), nullptr);
    }

    WebKitWebView* create_view() {
        WebKitSettings* settings = webkit_settings_new_with_settings(
            "enable-developer-extras", FALSE, "javascript-can-open-windows-automatically", FALSE,
            "enable-html5-local-storage", TRUE, "enable-javascript", TRUE,
            // composited layers would be drawn in software without a GPU: slower and heavier
            // than painting the page straight into the window
            "hardware-acceleration-policy", WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, nullptr);
        GObjectPtr<WebKitWebsitePolicies> policies(
            webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr));
        GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
        if (context_settings_.storage_has_room) {
            g_signal_connect(content.get(), "script-message-with-reply-received::rw2Storage",
                             G_CALLBACK(&on_storage_question), this);
            webkit_user_content_manager_register_script_message_handler_with_reply(
                content.get(), "rw2Storage", nullptr);
            serve_record_journal(content.get(), context_settings_.profile_folder / "rw2-records");
        }
        // marked as driven by WebDriver in automation builds; elsewhere the list ends before TRUE
        GtkWidget* widget = GTK_WIDGET(g_object_new(
            WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "settings", settings,
            "website-policies", policies.get(), "user-content-manager", content.get(),
            automation::controlled_view_property(context_settings_.automation), TRUE, nullptr));
        g_object_unref(settings);
        return widget && WEBKIT_IS_WEB_VIEW(widget) ? WEBKIT_WEB_VIEW(widget) : nullptr;
    }

    static void set_icon(GtkWindow* window, std::span<const std::uint8_t> png) {
        GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
        if (!loader || !gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), nullptr) ||
            !gdk_pixbuf_loader_close(loader.get(), nullptr)) {
            return;  // a window without icon still works
        }
        if (GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader.get())) {
            gtk_window_set_icon(window, icon);
        }
    }

    static void take_dropped_files(GtkWindow* window) {
        static const GtkTargetEntry kTargets[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
        gtk_drag_dest_set(GTK_WIDGET(window), GTK_DEST_DEFAULT_ALL, kTargets, 1, GDK_ACTION_COPY);
        g_signal_connect(window, "drag-data-received",
                         G_CALLBACK(+[](GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData*,
                                        guint, guint, gpointer) {}),
                         nullptr);
    }

    static void open_externally(GtkWindow* window, const char* address) {
        GError* error = nullptr;
        if (!gtk_show_uri_on_window(window, address, GDK_CURRENT_TIME, &error)) {
            g_clear_error(&error);  // no browser: the link simply opens nothing
        }
    }

    static const char* navigation_address(WebKitNavigationAction* action) {
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        return request ? webkit_uri_request_get_uri(request) : nullptr;
    }

    static void on_activate(GApplication*, gpointer self) {
        auto* platform = static_cast<GtkPlatform*>(self);
        if (platform->open_another_window_) platform->open_another_window_();
    }

    static void on_window_destroyed(GtkWidget*, gpointer main_pointer) {
        auto* main = static_cast<MainWindow*>(main_pointer);
        GtkPlatform* self = main->platform;
        g_signal_handlers_disconnect_by_data(main->view, main);
        if (main->pending_restart) g_source_remove(main->pending_restart);
        self->windows_.remove_if([main](const auto& w) { return w.get() == main; });
        if (self->windows_.empty()) gtk_main_quit();
    }

    static void on_request(WebKitURISchemeRequest* request, gpointer self_pointer) {
        auto* self = static_cast<GtkPlatform*>(self_pointer);
        auto* response = new Response(
            self->context_settings_.handle_request(webkit_uri_scheme_request_get_uri(request)));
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

    // The page asks before each write to its storage whether the disk has room for it.
    static gboolean on_storage_question(WebKitUserContentManager*, JSCValue* bytes,
                                        WebKitScriptMessageReply* reply, gpointer self_pointer) {
        auto* self = static_cast<GtkPlatform*>(self_pointer);
        const std::optional<std::uint64_t> size = asked_bytes(
            jsc_value_is_number(bytes) ? std::optional(jsc_value_to_double(bytes)) : std::nullopt);
        const bool room = size && self->context_settings_.storage_has_room(*size);
        JSCValue* answer = jsc_value_new_boolean(jsc_value_get_context(bytes), room);
        webkit_script_message_reply_return_value(reply, answer);
        g_object_unref(answer);
        return TRUE;
    }

    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer main_pointer) {
        auto* main = static_cast<MainWindow*>(main_pointer);
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
            return save_page_made_files(WEBKIT_RESPONSE_POLICY_DECISION(decision));
        }
        auto* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* address = navigation_address(action);
        if (!address) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        const LinkVerdict verdict = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION
                                        ? main->settings.decide_new_window(address)
                                        : main->settings.decide_navigation(address);
        if (verdict == LinkVerdict::Allow) {
            webkit_policy_decision_use(decision);
        } else {
            if (verdict == LinkVerdict::OpenExternally) open_externally(main->window, address);
            webkit_policy_decision_ignore(decision);
        }
        return TRUE;
    }

    // A file the page made itself (a blob: address, which the navigation policy lets through
    // for the exports) is only ever saved, never shown in place of the game.
    static gboolean save_page_made_files(WebKitResponsePolicyDecision* decision) {
        WebKitURIRequest* request = webkit_response_policy_decision_get_request(decision);
        const char* address = request ? webkit_uri_request_get_uri(request) : nullptr;
        if (!address || !g_str_has_prefix(address, "blob:") ||
            !webkit_response_policy_decision_is_main_frame_main_resource(decision)) {
            return FALSE;
        }
        webkit_policy_decision_download(WEBKIT_POLICY_DECISION(decision));
        return TRUE;
    }

    // A blob: address that no longer holds a file fails to load: the game stays in view instead
    // of an error page.
    static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* address, GError*,
                                   gpointer) {
        return address && g_str_has_prefix(address, "blob:");
    }

    // window.open(): never a new view.
    static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action,
                                gpointer main_pointer) {
        auto* main = static_cast<MainWindow*>(main_pointer);
        const char* address = navigation_address(action);
        if (address && main->settings.decide_new_window(address) == LinkVerdict::OpenExternally) {
            open_externally(main->window, address);
        }
        return nullptr;
    }

    static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                    WebKitHitTestResult*, gpointer) {
        return TRUE;  // no menu, and with it no inspector entry
    }

    // The page's process crashed, ran out of memory or was killed: show the start page again
    // in a fresh one. Whatever the page had stored lives on in the storage of the network
    // process.
    static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                          gpointer main_pointer) {
        auto* main = static_cast<MainWindow*>(main_pointer);
        if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || main->pending_restart) return;
        const auto now = std::chrono::steady_clock::now();
        const bool again_soon = now - main->last_restart < kRestartPause;
        main->last_restart = now;
        const auto restart = [](gpointer m) -> gboolean {
            auto* w = static_cast<MainWindow*>(m);
            w->pending_restart = 0;
            w->last_restart = std::chrono::steady_clock::now();
            webkit_web_view_load_uri(w->view, w->settings.start_address.c_str());
            return G_SOURCE_REMOVE;
        };
        const auto pause = again_soon ? std::chrono::milliseconds(kRestartPause).count() : 0;
        main->pending_restart = g_timeout_add(static_cast<guint>(pause), restart, main);
    }

    UserFolders user_folders_;  // first: before anything asks GLib for a folder
    GObjectPtr<GApplication> application_;
    ProfileLock profile_lock_;
    GObjectPtr<WebKitWebContext> context_;
    WebContextSettings context_settings_;
    std::list<std::unique_ptr<MainWindow>> windows_;
    std::function<void()> open_another_window_;
};

// Copies of a profile that could only be read, left by runs that were killed, or written into
// by the web view's helpers after their game had removed them.
void remove_profile_copies_left_behind() {
    std::error_code no_scratch;
    const auto scratch = std::filesystem::temp_directory_path(no_scratch);
    if (!no_scratch) remove_stale_profile_copies(scratch, &process_running);
}

// The supervisor starts before the libraries set themselves up (supervisor.hpp says why); the
// entry is in the program's own file only, as this one holds the backend's entry.
void supervise_before_the_libraries(int, char**, char** environment) {
    run_supervised(environment, &remove_profile_copies_left_behind);
}
[[gnu::section(".preinit_array"),
  gnu::used]] void (*supervise_first)(int, char**, char**) = &supervise_before_the_libraries;

}  // namespace

std::unique_ptr<Platform> make_platform() {
    if (telling_player_game_gave_up()) {
        tell_player_game_gave_up();
        std::exit(0);
    }
    if constexpr (!automation::kBuilt) {
        // These would make the web view open an inspector port that runs script in the page,
        // whatever its settings say; only builds driven by WebDriver need one.
        unsetenv("WEBKIT_INSPECTOR_SERVER");
        unsetenv("WEBKIT_INSPECTOR_HTTP_SERVER");
    }
    remove_profile_copies_left_behind();
    return std::make_unique<GtkPlatform>();
}

}  // namespace rw2
