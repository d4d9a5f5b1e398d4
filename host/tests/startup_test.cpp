#include "startup.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "../platform/thread.hpp"
#include "memory_table.hpp"

namespace rw2 {
namespace {

using ::testing::HasSubstr;
using testing::MemoryTable;

std::string png_16() {
    using namespace std::string_literals;
    return "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0"s;
}

// Records what the start-up routine asks of the window system.
class FakePlatform : public Platform {
   public:
    bool has_display = true;
    bool window_fails = false;
    bool view_unavailable = false;
    int loop_exit_code = 0;

    std::vector<std::string> calls;
    WindowSettings window;
    WebViewSettings view;
    std::string dialog_title, dialog_text;

    bool open_display() override {
        calls.push_back("display");
        return has_display;
    }
    void create_main_window(const WindowSettings& settings) override {
        calls.push_back("window");
        if (window_fails) throw std::runtime_error("window refused");
        window = settings;
    }
    void create_web_view(const WebViewSettings& settings) override {
        calls.push_back("view");
        if (view_unavailable) throw WebViewUnavailable("no runtime");
        view = settings;
    }
    void show_error_dialog(std::string_view title, std::string_view text) override {
        calls.push_back("dialog");
        dialog_title = title;
        dialog_text = text;
    }
    int run_event_loop() override {
        calls.push_back("loop");
        return loop_exit_code;
    }
};

class Startup : public ::testing::Test {
   public:
    Startup() {
        resources.add("/index.html", "<!DOCTYPE html><p>start</p>");
        icons.add("/icon_16.png", png_16());
    }
    int run(const StartOptions& options = {}) {
        return run_application(platform, kAppConfig,
                               {.resources = resources.entries(), .icons = icons.entries()},
                               options, errors);
    }
    FakePlatform platform;
    MemoryTable resources, icons;
    std::ostringstream errors;
};

TEST_F(Startup, OpensTheConfiguredWindowWithTheWebViewOnTheContentOrigin) {
    std::size_t stack = 0;
    StartOptions options;
    options.run_on_thread = [&](std::size_t size, const char* name,
                                const std::function<void()>& f) {
        stack = size;
        return run_on_thread(size, name, f);
    };
    EXPECT_EQ(run(options), 0);
    EXPECT_EQ(stack, 8u * 1024 * 1024);
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"display", "window", "view", "loop"}));

    EXPECT_EQ(platform.window.title, "Rabenwort 2 \xE2\x80\x93 Nebelfjord");
    EXPECT_EQ(platform.window.width, 900);
    EXPECT_EQ(platform.window.height, 600);
    EXPECT_EQ(testing::as_text({platform.window.icon_png.begin(), platform.window.icon_png.end()}),
              png_16());

    EXPECT_EQ(platform.view.scheme, "rabenwort");
    EXPECT_EQ(platform.view.start_address, "rabenwort://localhost/");
    EXPECT_EQ(platform.view.profile_name, "com.nebelfjord.rabenwort2");
    EXPECT_FALSE(platform.view.automation);
    const Response start = platform.view.handle_request("rabenwort://localhost/");
    EXPECT_EQ(testing::as_text(start.body), "<!DOCTYPE html><p>start</p>");
    EXPECT_EQ(start.headers.front().second, "rabenwort://localhost");
    EXPECT_EQ(platform.view.decide_navigation("rabenwort://localhost/game"), LinkVerdict::Allow);
    EXPECT_EQ(platform.view.decide_navigation("http://localhost:8081/"), LinkVerdict::Refuse);
    EXPECT_EQ(platform.view.decide_new_window("https://nebelfjord.example/"),
              LinkVerdict::OpenExternally);
    EXPECT_EQ(platform.view.decide_new_window("https://elsewhere.example/"), LinkVerdict::Refuse);
}

TEST_F(Startup, ReturnsTheExitCodeOfTheEventLoop) {
    platform.loop_exit_code = 3;
    EXPECT_EQ(run(), 3);
}

TEST_F(Startup, DevelopmentBuildLoadsTheDevServer) {
    StartOptions options;
    options.dev_server = true;
    options.automation = true;
    run(options);
    EXPECT_EQ(platform.view.start_address, "http://localhost:8081/");
    EXPECT_EQ(platform.view.decide_navigation("http://localhost:8081/game"), LinkVerdict::Allow);
    EXPECT_EQ(platform.view.decide_navigation("rabenwort://localhost/"), LinkVerdict::Refuse);
    EXPECT_TRUE(platform.view.automation);
}

TEST_F(Startup, FatalFailuresEndWith101AndAMessage) {
    struct Case {
        const char* name;
        std::function<void(Startup&, StartOptions&)> arrange;
        const char* message;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"thread",
         [](Startup&, StartOptions& o) {
             o.run_on_thread = [](std::size_t, const char*, const std::function<void()>&) {
                 return false;
             };
         },
         "unable to create thread with 8MiB stack\n",
         {}},
        {"context",
         [](Startup& s, StartOptions&) { s.icons = MemoryTable(); },
         "the application context failed during its creation: window icon missing",
         {}},
        {"display",
         [](Startup& s, StartOptions&) { s.platform.has_display = false; },
         "no display",
         {"display"}},
        {"window",
         [](Startup& s, StartOptions&) { s.platform.window_fails = true; },
         "failed to run the application: window refused",
         {"display", "window"}},
        {"web view",
         [](Startup& s, StartOptions&) { s.platform.view_unavailable = true; },
         "Failed to setup app: no runtime",
         {"display", "window", "view", "dialog"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Startup& self = *this;
        self.platform = FakePlatform();
        self.icons = MemoryTable();
        self.icons.add("/icon_16.png", png_16());
        self.errors.str("");
        StartOptions options;
        c.arrange(self, options);
        EXPECT_EQ(run(options), 101);
        EXPECT_THAT(errors.str(), HasSubstr(c.message));
        EXPECT_EQ(platform.calls, c.calls);
    }
    EXPECT_EQ(platform.dialog_title, "Error");
    EXPECT_THAT(platform.dialog_text, HasSubstr("Could not create the web view."));
}

}  // namespace
}  // namespace rw2
