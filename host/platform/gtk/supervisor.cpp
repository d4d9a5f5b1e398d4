#include "supervisor.hpp"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string_view>
#include <thread>

#include "processes.hpp"

namespace rw2 {
namespace {

volatile sig_atomic_t g_child = 0;

bool is_crash(int signal) {
    switch (signal) {
        case SIGTRAP:
        case SIGABRT:
        case SIGSEGV:
        case SIGBUS:
        case SIGILL:
        case SIGFPE:
            return true;
        default:
            return false;
    }
}

constexpr int kForwarded[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// The check matters: kill() with 0 would signal the supervisor's whole process group.
void forward(int signal) {
    if (g_child > 0) kill(g_child, signal);
}

// Set in the one child that only tells the player the game was given up.
bool g_telling_player = false;

// Runs in the child after the fork: returns to play, or to tell the player.
void become_child(pid_t supervisor, const sigset_t& previous) {
    for (const int signal : kForwarded) std::signal(signal, SIG_DFL);
    // a game whose supervisor was killed goes too, as one program
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != supervisor) _exit(0);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// The web view's helpers: its web and network processes and the sandbox that holds the former.
bool is_web_view_helper(std::string_view name) {
    return name.starts_with("WebKit") || name == "bwrap";
}

// Reaps what the game left behind and waits for the web view's helpers among it, which this
// process adopts when the game ends and which write into the profile until they end.
void wait_for_helpers_left_behind() {
    const auto deadline = std::chrono::steady_clock::now() + kHelpersPatience;
    for (;;) {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        if (!child_running(&is_web_view_helper) || std::chrono::steady_clock::now() >= deadline) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Dying of the same signal lets whoever started the program see how the game really ended. The
// last line is reached only if raise() returns, and then gives, for signal 11, status 139.
[[noreturn]] void end_as(int status) {
    if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
    const int signal = WTERMSIG(status);
    std::signal(signal, SIG_DFL);
    raise(signal);
    _exit(128 + signal);
}

}  // namespace

// A sliding window: after restarts at 0, 10, 20, 30 and 40 s a crash at 50 s is refused, while at
// 60 s the first one has dropped out and a restart is granted again. Refused crashes are not
// recorded.
bool RestartPolicy::restart_after(int signal, std::chrono::steady_clock::time_point now) {
    if (!is_crash(signal)) return false;
    while (!restarts_.empty() && now - restarts_.front() >= kWindow) restarts_.pop_front();
    if (static_cast<int>(restarts_.size()) >= kMaxRestarts) return false;
    restarts_.push_back(now);
    return true;
}

void run_supervised(char** environment, void (*after_game)()) {
    // the C library sets `environ` up only in its own set-up, which the supervisor never runs
    environ = environment;
    // what the game leaves running comes here when it ends, not to the system's first process
    prctl(PR_SET_CHILD_SUBREAPER, 1);

    struct sigaction action {};
    action.sa_handler = &forward;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kForwarded) sigaction(signal, &action, nullptr);

    sigset_t forwarded, previous;
    sigemptyset(&forwarded);
    for (const int signal : kForwarded) sigaddset(&forwarded, signal);

    RestartPolicy policy;
    const pid_t supervisor = getpid();
    // held back until the child's id is known, so none is lost
    const auto start_child = [&] {
        sigprocmask(SIG_BLOCK, &forwarded, &previous);
        const pid_t child = fork();
        if (child == 0) {
            become_child(supervisor, previous);
        } else {
            g_child = child;
            sigprocmask(SIG_SETMASK, &previous, nullptr);
        }
        return child;
    };
    const auto wait_for = [](pid_t child) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0) {
            if (errno != EINTR) _exit(101);
        }
        g_child = 0;
        return status;
    };
    for (;;) {
        const pid_t game = start_child();
        if (game == 0) return;
        if (game < 0) {
            // no child can be had: the game runs in this process, unsupervised
            for (const int signal : kForwarded) std::signal(signal, SIG_DFL);
            return;
        }
        const int status = wait_for(game);
        wait_for_helpers_left_behind();
        after_game();
        const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        if (policy.restart_after(signal, std::chrono::steady_clock::now())) {
            std::fprintf(stderr, "the game ended with signal %d; starting it again\n", signal);
            continue;
        }
        if (is_crash(signal)) {
            std::fprintf(stderr, "the game ended with signal %d again; giving up\n", signal);
            g_telling_player = true;
            const pid_t teller = start_child();
            if (teller == 0) return;
            g_telling_player = false;
            if (teller > 0) wait_for(teller);
        }
        end_as(status);
    }
}

bool telling_player_game_gave_up() {
    return g_telling_player;
}

}  // namespace rw2
