#include "supervisor.hpp"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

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

// Names the supervisor in the game's environment. The game is this program started anew in the
// child: a forked copy would carry over the locks that threads of the linked libraries held at
// the fork (the web view library's allocator starts one before main), and one held then is
// never released in the copy, which waits for it forever without showing a window.
constexpr char kSupervisorVariable[] = "RW2_SUPERVISOR";

// The program's own arguments and environment, with the supervisor named, ready for execve in
// the child, where nothing may be allocated any more.
class GameStart {
   public:
    explicit GameStart(pid_t supervisor) {
        std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(cmdline), {}};
        for (std::size_t at = 0; at < text.size();) {
            const auto end = text.find('\0', at);
            arguments_.push_back(text.substr(at, end - at));
            at = end == std::string::npos ? text.size() : end + 1;
        }
        const std::string prefix = std::string(kSupervisorVariable) + "=";
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0)
                variables_.push_back(*entry);
        }
        variables_.push_back(prefix + std::to_string(supervisor));
        // the program file by its path, so that the game's process bears the program's name;
        // by the link where that file is gone
        std::error_code unknown;
        program_ = std::filesystem::read_symlink("/proc/self/exe", unknown).string();
        if (unknown || access(program_.c_str(), X_OK) != 0) program_ = "/proc/self/exe";
        for (auto& argument : arguments_) argv_.push_back(argument.data());
        argv_.push_back(nullptr);
        for (auto& variable : variables_) envp_.push_back(variable.data());
        envp_.push_back(nullptr);
    }

    // Returns only when the program file cannot be started.
    void exec() const {
        if (arguments_.empty()) return;
        execve(program_.c_str(), argv_.data(), envp_.data());
    }

   private:
    std::string program_;
    std::vector<std::string> arguments_;
    std::vector<std::string> variables_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
};

// Whether this process is the game its supervisor started; the mark is not passed on.
bool started_by_supervisor() {
    const char* mark = std::getenv(kSupervisorVariable);
    if (mark == nullptr) return false;
    const bool ours = std::to_string(getppid()) == mark;
    unsetenv(kSupervisorVariable);
    return ours;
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

void run_supervised(void (*tell_player)()) {
    if (started_by_supervisor()) return;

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
    const GameStart game(supervisor);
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
                if (getppid() != supervisor) _exit(0);
            }
            sigprocmask(SIG_SETMASK, &previous, nullptr);
            // where the program file cannot be started again, the copy plays
            if (child == 0) game.exec();
            return;
        }
        g_child = child;
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        int status = 0;
        while (waitpid(child, &status, 0) < 0) {
            if (errno != EINTR) _exit(101);
        }
        g_child = 0;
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
