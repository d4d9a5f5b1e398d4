#include "../supervisor.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace rw2 {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(RestartPolicy, RestartsCrashesOnlyAndAFewTimesAMinute) {
    const Clock::time_point t0{};
    struct Case {
        int signal;
        bool restarted;
    };
    const Case ends[] = {{0, false},      {SIGTERM, false}, {SIGKILL, false}, {SIGINT, false},
                         {SIGTRAP, true}, {SIGABRT, true},  {SIGSEGV, true},  {SIGBUS, true}};
    for (const auto& [signal, restarted] : ends) {
        RestartPolicy policy;
        EXPECT_EQ(policy.restart_after(signal, t0), restarted) << "signal " << signal;
    }

    RestartPolicy policy;
    for (int i = 0; i < RestartPolicy::kMaxRestarts; ++i) {
        EXPECT_TRUE(policy.restart_after(SIGTRAP, t0 + i * 1s)) << i;
    }
    // The earlier restarts are all still inside the window. This refusal must not count as a
    // restart itself, or the one expected below would be refused as well.
    EXPECT_FALSE(policy.restart_after(SIGTRAP, t0 + 10s));
    // the oldest restart leaves the window: one more is allowed
    EXPECT_TRUE(policy.restart_after(SIGTRAP, t0 + RestartPolicy::kWindow));
}

// The program under a supervisor in a process of its own, playing one part of
// supervised_game.cpp; the test reads from its log how often the game was set up and started
// and whether the player was told that it was given up.
class Supervised {
   public:
    explicit Supervised(const std::string& part) {
        char folder[] = "/tmp/rw2-supervised-XXXXXX";
        if (mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp");
        folder_ = folder;
        const std::string log = folder_ / "log";
        int started[2];
        if (pipe(started) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(started[1], STDOUT_FILENO);
            close(started[0]);
            close(started[1]);
            setenv("RW2_TEST_ENVIRONMENT", "1", 1);
            execl(RW2_SUPERVISED_GAME, RW2_SUPERVISED_GAME, log.c_str(), part.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(started[1]);
        started_ = started[0];
    }
    ~Supervised() {
        if (pid_ > 0) kill(pid_, SIGKILL);
        close(started_);
        std::filesystem::remove_all(folder_);
    }

    /** Waits until the game has said it started, 30 s at most. */
    bool wait_for_start() const {
        pollfd said{.fd = started_, .events = POLLIN, .revents = 0};
        char byte = 0;
        return poll(&said, 1, 30'000) == 1 && read(started_, &byte, 1) == 1;
    }

    pid_t pid() const { return pid_; }
    int status() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }
    int starts() const { return marks('s'); }
    int set_ups() const { return marks('c'); }
    int ends_seen() const { return marks('a'); }
    std::string log() const {
        std::ifstream log(folder_ / "log");
        return {std::istreambuf_iterator<char>(log), {}};
    }
    bool player_told() const { return marks('t') == 1; }

   private:
    int marks(char mark) const {
        const std::string text = log();
        return static_cast<int>(std::count(text.begin(), text.end(), mark));
    }

    std::filesystem::path folder_;
    int started_ = -1;  // what the game writes to its standard output
    pid_t pid_ = -1;
};

TEST(Supervisor, StartsACrashedGameAgainAndEndsWithTheCodeOfTheLastStart) {
    Supervised supervised("crash-twice");
    const int status = supervised.status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_EQ(supervised.starts(), 3);
    EXPECT_FALSE(supervised.player_told());
    // the supervisor set up no library of its own: each set-up was a game's
    EXPECT_EQ(supervised.set_ups(), 3);
    EXPECT_EQ(supervised.ends_seen(), 3);
}

TEST(Supervisor, GivesUpOnAGameThatKeepsCrashingAndTellsThePlayerInAProcessOfItsOwn) {
    Supervised supervised("keep-crashing");
    const int status = supervised.status();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    EXPECT_EQ(supervised.starts(), RestartPolicy::kMaxRestarts + 1);
    EXPECT_TRUE(supervised.player_told());
    EXPECT_EQ(supervised.set_ups(), RestartPolicy::kMaxRestarts + 2);
}

TEST(Supervisor, PassesTerminationOnToTheGameAndEndsLikeIt) {
    Supervised supervised("wait");
    ASSERT_TRUE(supervised.wait_for_start());
    kill(supervised.pid(), SIGTERM);
    const int status = supervised.status();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(supervised.starts(), 1);  // ended on purpose: not started again
    EXPECT_FALSE(supervised.player_told());
}

// The web view's helpers write into the profile until they end, after their game: what comes
// after a game must wait for them.
TEST(Supervisor, WaitsForTheHelpersAGameLeftBehindBeforeGoingOn) {
    Supervised supervised("leave-helper");
    const int status = supervised.status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(supervised.log(), "csha");
}

// A child forked after the libraries' set-up keeps every lock their threads held at that moment,
// for good, as nothing in it will release them.
TEST(Supervisor, StartsTheGameBeforeTheLibrariesSetUpTheirThreads) {
    Supervised supervised("held-lock");
    const int status = supervised.status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the game found the lock held";
    EXPECT_EQ(supervised.set_ups(), 1);
}

}  // namespace
}  // namespace rw2
