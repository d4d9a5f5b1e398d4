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

[[noreturn]] void end_as(int status) {
    if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
    const int signal = WTERMSIG(status);
    std::signal(signal, SIG_DFL);
    raise(signal);
    _exit(128 + signal);
}

}  // namespace

bool RestartPolicy::restart_after(int signal, std::chrono::steady_clock::time_point now) {
    if (!is_crash(signal)) return false;
    while (!restarts_.empty() && now - restarts_.front() >= kWindow) restarts_.pop_front();
    if (static_cast<int>(restarts_.size()) >= kMaxRestarts) return false;
    restarts_.push_back(now);
    return true;
}

void run_supervised() {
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
