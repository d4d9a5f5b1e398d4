/*
 * Tests when a crashed game is started again: first the policy alone with made-up times, then the
 * supervisor with real processes. These share no memory with the test after the fork, so starts
 * are counted by the size of a log file, a pipe reports that the game is up, and a mark file shows
 * that the supervisor gave up. Call status() before reading the final counts, since it waits for
 * the supervisor to end.
 */
#include "../supervisor.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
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

// Runs `game` under a supervisor in a process of its own. Each start of the game appends one
// byte to a file and passes the number of starts so far to `game`, which ends the process.
class Supervised {
   public:
    explicit Supervised(const std::function<void(int start)>& game) {
        // A lambda passed as a plain function pointer cannot capture, so the path has to be
        // static; the forked processes inherit its value.
        static std::string given_up_mark;  // the supervisor marks giving up here
        given_up_mark =
            (std::filesystem::temp_directory_path() / ("rw2-given-up-" + std::to_string(getpid())))
                .string();
        std::filesystem::remove(given_up_mark);
        given_up_ = given_up_mark;
        char pattern[] = "/tmp/rw2-supervised-XXXXXX";
        // mkstemp leaves an empty file behind, so starts() begins at 0 and the game can open it
        // without O_CREAT.
        const int fd = mkstemp(pattern);
        close(fd);
        log_ = pattern;
        if (pipe(started_) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(started_[0]);
            run_supervised(+[] {
                const int mark = open(given_up_mark.c_str(), O_WRONLY | O_CREAT, 0600);
                close(mark);
            });
            const int out = open(log_.c_str(), O_WRONLY | O_APPEND);
            (void)write(out, "s", 1);
            close(out);
            (void)write(started_[1], "s", 1);
            game(starts());
            // Keeps a game that returns from going on as a second copy of the test program.
            _exit(0);
        }
        // If the test kept this write end open, wait_for_start() would block forever on a game
        // that never came up, instead of reading end of file.
        close(started_[1]);
    }
    ~Supervised() {
        // After status() pid_ is -1, and kill(-1) would signal every process this user may signal.
        if (pid_ > 0) kill(pid_, SIGKILL);
        close(started_[0]);
        std::filesystem::remove(log_);
        std::filesystem::remove(given_up_);
    }

    /** Blocks until the game has started once. */
    void wait_for_start() {
        char byte = 0;
        ASSERT_EQ(read(started_[0], &byte, 1), 1);
    }

    pid_t pid() const { return pid_; }
    int status() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }
    int starts() const { return static_cast<int>(std::filesystem::file_size(log_)); }
    bool player_told() const { return std::filesystem::exists(given_up_); }

   private:
    std::string log_;
    std::string given_up_;
    int started_[2] = {-1, -1};
    pid_t pid_ = -1;
};

TEST(Supervisor, StartsACrashedGameAgainAndEndsWithTheCodeOfTheLastStart) {
    Supervised supervised([](int start) {
        // Start 1 ends by SIGTRAP, start 2 by SIGSEGV, and start 3 reaches _exit(7).
        if (start < 3) raise(start == 1 ? SIGTRAP : SIGSEGV);
        _exit(7);
    });
    const int status = supervised.status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_EQ(supervised.starts(), 3);
    EXPECT_FALSE(supervised.player_told());
}

TEST(Supervisor, GivesUpOnAGameThatKeepsCrashing) {
    Supervised supervised([](int) { raise(SIGABRT); });
    const int status = supervised.status();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    // The first start is not a restart, hence the one on top.
    EXPECT_EQ(supervised.starts(), RestartPolicy::kMaxRestarts + 1);
    EXPECT_TRUE(supervised.player_told());
}

TEST(Supervisor, PassesTerminationOnToTheGameAndEndsLikeIt) {
    Supervised supervised([](int) {
        for (;;) pause();
    });
    // A signal sent earlier could end the process before the game had started even once.
    supervised.wait_for_start();
    kill(supervised.pid(), SIGTERM);
    const int status = supervised.status();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(supervised.starts(), 1);  // ended on purpose: not started again
    EXPECT_FALSE(supervised.player_told());
}

}  // namespace
}  // namespace rw2
