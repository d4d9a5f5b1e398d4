/*
 * Takes one start of the program from its configuration to an exit code. The context is built on
 * its own thread, then the display is opened and the profile folder tested; the outcome settles
 * which folder the web view uses, which query the page receives and how its questions about disk
 * room are answered. A process already running on the profile may take the start over; otherwise
 * the web context, the first window and the event loop follow in that order. Fatal failures before
 * the loop are written to the error stream and end in kExitFailure.
 */
#include "startup.hpp"

#include <exception>
#include <optional>
#include <string>

#include "profile_folder.hpp"
#include "storage_room.hpp"

namespace rw2 {
namespace {

std::optional<AppContext> build_context_on_thread(Platform& platform, const AppConfig& config,
                                                  const AppSources& sources, std::ostream& errors) {
    // Building the context needs more stack than the main thread may have.
    std::optional<AppContext> context;
    std::string context_error;
    // The task must not throw, so an exception is turned into text here and reported after the
    // thread has ended. Capturing by reference works because run_on_thread waits for the task.
    const auto build = [&] {
        try {
            context = build_app_context(config, sources);
        } catch (const std::exception& e) {
            context_error = e.what();
        }
    };
    if (!platform.run_on_thread(kContextStackSize, "rw2-context", build)) {
        errors << "unable to create thread with 8MiB stack\n";
    } else if (!context) {
        errors << "the application context failed during its creation: " << context_error << '\n';
    }
    return context;
}

// The lambdas hold their own copies of the origin and website, since the settings outlive these
// locals. The query follows the slash: kMemoryStorageQuery gives an address ending in
// "/?storage=memory", an empty query one ending in "/".
MainWindowSettings main_window_settings(const AppContext& context, const StartOptions& options,
                                        std::string_view storage_query) {
    const AppConfig& config = *context.config;
    const std::string origin(options.dev_server ? config.dev_server_origin : config.content_origin);
    const std::string website(config.maker_website);
    return {
        .title = std::string(config.main_window.title),
        .width = config.main_window.width,
        .height = config.main_window.height,
        .icon_png = context.window_icon_png,
        .start_address = origin + "/" + std::string(storage_query),
        .decide_navigation =
            [origin, website](std::string_view a) { return decide_navigation(a, origin, website); },
        .decide_new_window =
            [website](std::string_view a) { return decide_new_window(a, website); },
    };
}

// What the page is told when it asks before a write whether the disk has room for it. Data in
// memory: the page does not ask. A copy of a profile that cannot be written takes nothing new,
// and the player is told so at each write instead of seeing it vanish after the run.
std::function<bool(std::uint64_t)> storage_question(bool data_in_memory, bool read_only_copy,
                                                    const std::filesystem::path& folder) {
    if (data_in_memory) return {};
    if (read_only_copy) return [](std::uint64_t) { return false; };
    // The folder is captured by value because the question is asked after this function has
    // returned.
    return [folder](std::uint64_t bytes) { return folder_has_room(folder, bytes); };
}

std::string_view view_failure_text(WebViewFailed::Cause cause) {
    switch (cause) {
        case WebViewFailed::Cause::NoAccess:
            return kViewNoAccessText;
        case WebViewFailed::Cause::DiskFull:
            return kViewDiskFullText;
        case WebViewFailed::Cause::InUse:
            return kViewInUseText;
        case WebViewFailed::Cause::Other:
            break;
    }
    return kViewOtherText;
}

}  // namespace

int run_application(Platform& platform, const AppConfig& config, const AppSources& sources,
                    const StartOptions& options, std::ostream& errors) {
    const std::optional<AppContext> context =
        build_context_on_thread(platform, config, sources, errors);
    if (!context) return kExitFailure;

    // Comes before any work on the profile, so a start without a desktop creates no folder and no
    // copy.
    try {
        platform.open_display();
    } catch (const DisplayUnavailable& e) {
        errors << "failed to run the application: " << e.what() << '\n';
        return kExitFailure;
    }

    // An unusable profile folder must not stop the game: it runs, keeps nothing, and says so.
    // One that can still be read is shown from a copy, so the player sees what is stored.
    // Never a relative folder: without the user's data folder there is nowhere to keep anything.
    const std::filesystem::path user_data = platform.user_data_folder();
    // Joining an empty path with the identifier would give a relative path, resolved against
    // whatever the working directory happens to be.
    const bool no_data_folder = user_data.empty() || user_data.is_relative();
    const auto profile = user_data / config.identifier;
    const std::optional<ProfileFolderProblem> profile_problem =
        no_data_folder ? std::optional<ProfileFolderProblem>(kNoDataFolderProblem)
                       : prepare_profile_folder(profile);
    std::optional<std::filesystem::path> read_only_copy;
    if (profile_problem) {
        errors << "cannot keep the profile in " << profile.string() << ": " << *profile_problem
               << "; nothing will be saved\n";
        std::error_code no_scratch;
        if (!no_data_folder) {
            read_only_copy =
                copy_profile_for_reading(profile, std::filesystem::temp_directory_path(no_scratch));
        }
    }
    // Three outcomes follow. A usable profile is used directly, with no query. An unusable one
    // that could be copied is replaced by its copy, with kReadOnlyStorageQuery. Without a copy,
    // data stays in memory with kMemoryStorageQuery, and data_folder still names the unusable
    // profile.
    const bool data_in_memory = profile_problem && !read_only_copy;
    const std::filesystem::path data_folder = read_only_copy.value_or(profile);
    const std::string_view storage_query = !profile_problem ? std::string_view()
                                           : data_in_memory ? kMemoryStorageQuery
                                                            : kReadOnlyStorageQuery;
    // The destructor drops the copy on each return below, including a successful hand-over, and
    // only after the event loop has finished. It refers to read_only_copy, which therefore has to
    // be declared first.
    struct CopyRemover {
        const std::optional<std::filesystem::path>& copy;
        ~CopyRemover() {
            if (copy) remove_profile_copy(*copy);
        }
    } remove_copy_at_end{read_only_copy};

    const MainWindowSettings window = main_window_settings(*context, options, storage_query);
    try {
        // Asks with the profile's real path, not data_folder: a copy's path contains a process id
        // and a random number, so two starts would never match on it. Must come before the web
        // context, which only the process that keeps running needs.
        if (platform.hand_over_to_running_instance(config.identifier, profile,
                                                   options.automation)) {
            return 0;
        }
        // Copying the table into the handler copies just its span, not the embedded files.
        const ResourceTable table = context->resources;
        platform.create_web_context({
            .program_name = std::string(config.program_name),
            .version = config.version,
            .profile_folder = data_folder,
            .keep_data_in_memory = data_in_memory,
            .storage_has_room =
                storage_question(data_in_memory, read_only_copy.has_value(), data_folder),
            .scheme = std::string(config.scheme),
            .handle_request =
                [table, content_origin = std::string(config.content_origin)](std::string_view a) {
                    return handle_request(table, a, content_origin);
                },
            .automation = options.automation,
        });
        platform.open_main_window(window);
    } catch (const HandOverUnanswered& e) {
        // The specific types derive from std::runtime_error, so they have to be caught before
        // std::exception, or their messages to the player would be skipped.
        errors << "failed to run the application: " << e.what() << '\n';
        platform.report_start_failure(kNotAnsweringTitle, kNotAnsweringText);
        return kExitFailure;
    } catch (const WebViewUnavailable& e) {
        platform.report_missing_runtime(e.what());
        errors << "Failed to setup app: " << e.what() << '\n';
        return kExitFailure;
    } catch (const WebViewFailed& e) {
        errors << "Failed to setup app: " << e.what() << '\n';
        platform.report_start_failure(kViewFailedTitle, view_failure_text(e.cause));
        return kExitFailure;
    } catch (const std::exception& e) {
        errors << "failed to run the application: " << e.what() << '\n';
        return kExitFailure;
    }

    // Later windows reuse the first one's settings, storage query included. An exception is caught
    // inside the callback so that it does not pass through the platform's event loop.
    return platform.run_event_loop([&platform, &window, &errors] {
        try {
            platform.open_main_window(window);
        } catch (const std::exception& e) {
            // the windows already open go on
            errors << "cannot open another window: " << e.what() << '\n';
        }
    });
}

}  // namespace rw2
