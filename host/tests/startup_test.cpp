/*
 * Runs the start-up routine against a fake desktop and checks what it asked for, in which order
 * and with which settings, as well as its exit code and error text. The fixture holds a scratch
 * data folder, two small resource tables and the fake. A test sets the fake's switches, calls
 * run() and then reads what the fake recorded. The fake runs the start-up task on the calling
 * thread, so its records are complete when run() returns.
 */
#include "startup.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "memory_table.hpp"

namespace rw2 {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::MemoryTable;

// the development server's origin as the build sets its port
const std::string kDevServer = "http://localhost:" RW2_DEV_SERVER_PORT;

// The s suffix keeps the NUL bytes in the string; read as a plain C string, the text would end
// after the first eight bytes. It is only the beginning of a picture, with no pixel data.
std::string png_16() {
    using namespace std::string_literals;
    return "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0"s;
}

// Records what the start-up routine asks of the desktop.
class FakePlatform : public Platform {
   public:
    // Switches a test sets before the start; the defaults describe a start in which every step
    // works.
    bool thread_fails = false;
    bool has_display = true;
    bool another_instance_runs = false;
    bool instance_unanswered = false;
    bool window_fails = false;
    bool view_unavailable = false;
    std::optional<WebViewFailed::Cause> view_fails;
    int loop_exit_code = 0;
    int later_starts = 0;  // handed over while the loop runs
    fs::path data_folder;

    // A step adds its name before it can fail, so one that throws is still in the list.
    // user_data_folder() adds none, so the tests leave open when it is asked for.
    std::vector<std::string> calls;
    std::size_t stack_size = 0;
    fs::path handed_over_profile;
    WebContextSettings context;
    std::vector<MainWindowSettings> windows;
    std::string missing_runtime_error;
    std::string failure_title, failure_text;

    bool run_on_thread(std::size_t size, const char*, const std::function<void()>& task) override {
        calls.push_back("thread");
        stack_size = size;
        if (thread_fails) return false;
        // The task has ended when this returns. With thread_fails it does not run at all, so
        // "thread" is then the only call.
        task();
        return true;
    }
    fs::path user_data_folder() override { return data_folder; }
    void open_display() override {
        calls.push_back("display");
        if (!has_display) throw DisplayUnavailable("no display here");
    }
    bool hand_over_to_running_instance(std::string_view, const fs::path& profile, bool) override {
        calls.push_back("instance");
        handed_over_profile = profile;
        if (instance_unanswered) throw HandOverUnanswered("no answer");
        return another_instance_runs;
    }
    void create_web_context(const WebContextSettings& settings) override {
        calls.push_back("context");
        if (view_unavailable) throw WebViewUnavailable("no runtime");
        if (view_fails) throw WebViewFailed(*view_fails, "refused");
        context = settings;
    }
    void open_main_window(const MainWindowSettings& settings) override {
        calls.push_back("window");
        if (window_fails) throw std::runtime_error("window refused");
        windows.push_back(settings);
    }
    void report_missing_runtime(std::string_view error) override {
        calls.push_back("dialog");
        missing_runtime_error = error;
    }
    void report_start_failure(std::string_view title, std::string_view text) override {
        calls.push_back("told");
        failure_title = title;
        failure_text = text;
    }
    int run_event_loop(const std::function<void()>& open_another_window) override {
        calls.push_back("loop");
        // Each call stands for a start handed over while the loop is running, so these windows
        // open after "loop" is recorded.
        for (int i = 0; i < later_starts; ++i) open_another_window();
        return loop_exit_code;
    }
};

class Startup : public ::testing::Test {
   public:
    // The process id keeps test processes that run side by side out of each other's folder; the
    // removal clears what an aborted run with the same id may have left.
    Startup() : data(fs::temp_directory_path() / ("rw2-startup-" + std::to_string(getpid()))) {
        fs::remove_all(data);
        resources.add("/index.html", "<!DOCTYPE html><p>start</p>");
        icons.add("/icon_16.png", png_16());
        platform.data_folder = data;
    }
    ~Startup() override { fs::remove_all(data); }
    // The entries are taken from the tables anew for each call, so a test can replace resources or
    // icons between two runs.
    int run(const StartOptions& options = {}) {
        return run_application(platform, kAppConfig,
                               {.resources = resources.entries(), .icons = icons.entries()},
                               options, errors);
    }
    // Spelled out rather than read from kAppConfig, so a changed folder name makes the tests fail
    // instead of moving along with it.
    fs::path profile() const { return data / "com.nebelfjord.rabenwort2"; }

    fs::path data;
    FakePlatform platform;
    MemoryTable resources, icons;
    std::ostringstream errors;
};

TEST_F(Startup, OpensTheConfiguredWindowWithTheWebViewOnTheContentOrigin) {
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(platform.stack_size, 8u * 1024 * 1024);
    EXPECT_EQ(errors.str(), "");
    // The order counts: a running instance is asked before the web context is created, so that a
    // start which is handed over does not open the profile a second time.
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"thread", "display", "instance", "context",
                                                        "window", "loop"}));

    ASSERT_EQ(platform.windows.size(), 1u);
    const MainWindowSettings& window = platform.windows.front();
    EXPECT_EQ(window.title, "Rabenwort 2 \xE2\x80\x93 Nebelfjord");
    EXPECT_EQ(window.width, 900);
    EXPECT_EQ(window.height, 600);
    EXPECT_EQ(testing::as_text({window.icon_png.begin(), window.icon_png.end()}), png_16());
    EXPECT_EQ(window.start_address, "rabenwort://localhost/");
    EXPECT_EQ(window.decide_navigation("rabenwort://localhost/game"), LinkVerdict::Allow);
    // An ordinary start refuses the development address. For new windows, the configured site goes
    // to the external browser, while a foreign address is refused rather than opened outside.
    EXPECT_EQ(window.decide_navigation(kDevServer + "/"), LinkVerdict::Refuse);
    EXPECT_EQ(window.decide_new_window("https://nebelfjord.example/"), LinkVerdict::OpenExternally);
    EXPECT_EQ(window.decide_new_window("https://elsewhere.example/"), LinkVerdict::Refuse);

    EXPECT_EQ(platform.context.scheme, "rabenwort");
    EXPECT_EQ(platform.context.profile_folder, profile());
    EXPECT_TRUE(fs::is_directory(profile()));
    EXPECT_FALSE(platform.context.keep_data_in_memory);
    EXPECT_EQ(platform.context.program_name, "rabenwort2");
    EXPECT_EQ(platform.context.version.text, kAppConfig.version.text);
    EXPECT_FALSE(platform.context.automation);
    // The handler is called after run() has returned, so it must not depend on anything that lived
    // only during the start. The same holds for the window's decision functions above.
    const Response start = platform.context.handle_request("rabenwort://localhost/");
    EXPECT_EQ(testing::as_text(start.body), "<!DOCTYPE html><p>start</p>");
    EXPECT_EQ(start.headers.front().second, "rabenwort://localhost");
}

TEST_F(Startup, ReturnsTheExitCodeOfTheEventLoop) {
    platform.loop_exit_code = 3;
    EXPECT_EQ(run(), 3);
}

TEST_F(Startup, DevelopmentBuildLoadsTheDevServer) {
    run({.dev_server = true, .automation = true});
    ASSERT_EQ(platform.windows.size(), 1u);
    const MainWindowSettings& window = platform.windows.front();
    EXPECT_EQ(window.start_address, kDevServer + "/");
    // The two origins trade places compared with the ordinary start: the development server is
    // allowed and the private scheme refused.
    EXPECT_EQ(window.decide_navigation(kDevServer + "/game"), LinkVerdict::Allow);
    EXPECT_EQ(window.decide_navigation("rabenwort://localhost/"), LinkVerdict::Refuse);
    EXPECT_TRUE(platform.context.automation);
}

TEST_F(Startup, ALaterStartOnTheSameProfileIsHandedOverAndOpensAnotherWindowThere) {
    platform.another_instance_runs = true;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(platform.handed_over_profile, profile());
    // The list ends with the hand-over: no context, no window and no loop. This is a normal end,
    // hence exit code 0 and no message.
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"thread", "display", "instance"}));
    EXPECT_EQ(errors.str(), "");

    // the running process: each start handed over gets a window of the same web context
    FakePlatform running;
    running.data_folder = data;
    running.later_starts = 2;
    EXPECT_EQ(
        run_application(running, kAppConfig,
                        {.resources = resources.entries(), .icons = icons.entries()}, {}, errors),
        0);
    // One window of its own and one for each of the two later starts make 3.
    ASSERT_EQ(running.windows.size(), 3u);
    EXPECT_EQ(std::count(running.calls.begin(), running.calls.end(), "context"), 1);
    EXPECT_EQ(running.windows.back().start_address, "rabenwort://localhost/");
}

TEST_F(Startup, AnUnusableProfileFolderKeepsTheGameRunningInMemoryAndSaysSo) {
    // The parent must exist first, since std::ofstream creates no folders. The plain file then
    // occupies the profile's path and keeps a folder from being made there.
    fs::create_directories(data);
    std::ofstream(profile()) << "not a folder";
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(platform.context.keep_data_in_memory);
    ASSERT_EQ(platform.windows.size(), 1u);
    // The page learns from the query that nothing is kept, the web context from its own flag; the
    // two must agree.
    EXPECT_EQ(platform.windows.front().start_address, "rabenwort://localhost/?storage=memory");
    // one line naming the folder and the reason
    const std::string message = errors.str();
    EXPECT_THAT(message, HasSubstr(profile().string()));
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
    EXPECT_EQ(message.back(), '\n');
}

TEST_F(Startup, WithoutAUserDataFolderNothingIsKeptAndNoRelativeFolderIsMade) {
    platform.data_folder.clear();
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(platform.context.keep_data_in_memory);
    ASSERT_EQ(platform.windows.size(), 1u);
    EXPECT_EQ(platform.windows.front().start_address, "rabenwort://localhost/?storage=memory");
    // Joining an empty folder with the profile name gives a relative path, which would be created
    // below the current folder. The check also fails for an empty profile path, because the
    // current folder itself exists.
    EXPECT_FALSE(fs::exists(fs::current_path() / platform.handed_over_profile));
    EXPECT_THAT(errors.str(), HasSubstr(std::string(kNoDataFolderProblem)));
}

TEST_F(Startup, FatalFailuresEndWith101AndAMessage) {
    struct Case {
        const char* name;
        std::function<void(Startup&)> arrange;
        const char* message;
        std::vector<std::string> calls;
        std::string_view told_title = {}, told_text = {};  // the start failure reported
    };
    using Cause = WebViewFailed::Cause;
    // The cause is captured by value because the returned function outlives this call.
    const auto view_fails = [](Cause cause) {
        return [cause](Startup& s) { s.platform.view_fails = cause; };
    };
    // These causes end in "told", the general failure report, where a missing runtime ends in
    // "dialog".
    const std::vector<std::string> view_failed_calls = {"thread", "display", "instance", "context",
                                                        "told"};
    // The steps reached show where each failure strikes: a missing icon is found before the
    // display is opened. A refused window ends the start with the error text alone, without a
    // report through the platform.
    const Case cases[] = {
        {"thread",
         [](Startup& s) { s.platform.thread_fails = true; },
         "unable to create thread with 8MiB stack\n",
         {"thread"}},
        {"context",
         [](Startup& s) { s.icons = MemoryTable(); },
         "the application context failed during its creation: window icon missing",
         {"thread"}},
        {"display",
         [](Startup& s) { s.platform.has_display = false; },
         "failed to run the application: no display here",
         {"thread", "display"}},
        {"web view",
         [](Startup& s) { s.platform.view_unavailable = true; },
         "Failed to setup app: no runtime",
         {"thread", "display", "instance", "context", "dialog"}},
        {"running game does not answer",
         [](Startup& s) { s.platform.instance_unanswered = true; },
         "failed to run the application: no answer",
         {"thread", "display", "instance", "told"},
         kNotAnsweringTitle,
         kNotAnsweringText},
        // a runtime that is there but refuses is not reported as missing
        {"no access", view_fails(Cause::NoAccess), "Failed to setup app: refused",
         view_failed_calls, kViewFailedTitle, kViewNoAccessText},
        {"disk full", view_fails(Cause::DiskFull), "Failed to setup app: refused",
         view_failed_calls, kViewFailedTitle, kViewDiskFullText},
        {"folder in use", view_fails(Cause::InUse), "Failed to setup app: refused",
         view_failed_calls, kViewFailedTitle, kViewInUseText},
        {"other", view_fails(Cause::Other), "Failed to setup app: refused", view_failed_calls,
         kViewFailedTitle, kViewOtherText},
        {"window",
         [](Startup& s) { s.platform.window_fails = true; },
         "failed to run the application: window refused",
         {"thread", "display", "instance", "context", "window"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fake drops the switches and records of the case before; its data folder is then
        // empty and has to be set again. The icons are rebuilt because one case removes them, and
        // arrange comes last so that nothing here undoes it.
        platform = FakePlatform();
        platform.data_folder = data;
        icons = MemoryTable();
        icons.add("/icon_16.png", png_16());
        errors.str("");
        c.arrange(*this);
        EXPECT_EQ(run(), 101);
        EXPECT_THAT(errors.str(), HasSubstr(c.message));
        EXPECT_EQ(platform.calls, c.calls);
        // the user is told about a missing runtime, and why a start opens no window
        EXPECT_EQ(platform.missing_runtime_error, c.calls.back() == "dialog" ? "no runtime" : "");
        EXPECT_EQ(platform.failure_title, c.told_title);
        EXPECT_EQ(platform.failure_text, c.told_text);
    }
}

}  // namespace
}  // namespace rw2
