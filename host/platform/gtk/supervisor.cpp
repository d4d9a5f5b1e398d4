/*
 * Splits the program into a supervising parent and a child that runs the game. The loop forks,
 * waits for the child and asks the restart policy whether to fork again; the caller gets control
 * back only in the child, or in the original process when fork fails, while the supervisor leaves
 * by exiting. The signal handler and the loop share the child's id, so the loop blocks the
 * forwarded signals around the fork until that id is set.
 */
#include "supervisor.hpp"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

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

void run_supervised(void (*tell_player)()) {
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
    for (;;) {
        // held back until the child's id is known, so none is lost
        sigprocmask(SIG_BLOCK, &forwarded, &previous);
        const pid_t child = fork();
        if (child <= 0) {
            // the game runs here: in the child, or in this process when there is no child
            for (const int signal : kForwarded) std::signal(signal, SIG_DFL);
            if (child == 0) {
                // a game whose supervisor was killed goes too, as one program
                prctl(PR_SET_PDEATHSIG, SIGTERM);
                // The death signal covers only a parent that dies after the prctl call; one that
                // died before it shows as a changed parent id.
                if (getppid() != supervisor) _exit(0);
            }
            sigprocmask(SIG_SETMASK, &previous, nullptr);
            return;
        }
        // Set before unblocking, because a signal held back during the fork is delivered at that
        // moment and must find the id.
        g_child = child;
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        int status = 0;
        while (waitpid(child, &status, 0) < 0) {
            if (errno != EINTR) _exit(101);
        }
        g_child = 0;
        // A normal exit counts as 0, which is no crash, so it ends the supervisor too, as does a
        // child ended by SIGTERM.
        const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        if (!policy.restart_after(signal, std::chrono::steady_clock::now())) {
            if (is_crash(signal)) {
                std::fprintf(stderr, "the game ended with signal %d again; giving up\n", signal);
                tell_player();
            }
            end_as(status);
        }
        std::fprintf(stderr, "the game ended with signal %d; starting it again\n", signal);
    }
}

}  // namespace rw2
