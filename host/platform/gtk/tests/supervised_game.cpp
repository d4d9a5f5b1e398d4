// The program under its supervisor, as the supervisor's tests need it. Like the program it
// starts the supervisor before any library sets itself up, and like the web view library its
// set-up starts a thread that holds a lock. The log gets a "c" for each set-up, an "s" for each
// start of the game, an "a" each time the supervisor has seen a game end (with the environment
// the test gave the program) and a "t" when the player is told that the game was given up; each
// start of the game also writes an "s" to the standard output.
//   rw2_supervised_game <log> <part>
//   crash-twice: the game ends by SIGTRAP, then by SIGSEGV, then exits with 7
//   keep-crashing: the game ends by SIGABRT every time
//   wait: the game waits for a signal
//   leave-helper: the game starts a process named as a web view's helper, which adds an "h" to
//                 the log a while after the game has ended, and exits with 0
//   held-lock: the game asks the set-up's thread for its lock and exits with 0 when it gets it,
//              3 when the lock stays held
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "../supervisor.hpp"

namespace {

const char* g_log = "";
std::timed_mutex g_lock;
int g_release[2] = {-1, -1};

void note(const char* mark) {
    const int out = open(g_log, O_WRONLY | O_APPEND | O_CREAT, 0600);
    (void)write(out, mark, 1);
    close(out);
}

void supervise(int argc, char** argv, char** environment) {
    if (argc == 3) g_log = argv[1];
    // "a" only where the supervisor sees the program's environment
    rw2::run_supervised(
        environment, +[] {
            if (std::getenv("RW2_TEST_ENVIRONMENT") != nullptr) note("a");
        });
}
[[gnu::section(".preinit_array"), gnu::used]] void (*supervise_first)(int, char**,
                                                                      char**) = &supervise;

// Holds the lock on a thread of its own until asked for it through the pipe.
void set_up(int, char**, char**) {
    note("c");
    if (pipe(g_release) != 0) _exit(2);
    std::mutex started;
    std::condition_variable taken;
    bool held = false;
    std::thread([&] {
        g_lock.lock();
        {
            std::lock_guard guard(started);
            held = true;
        }
        taken.notify_one();
        char byte = 0;
        (void)read(g_release[0], &byte, 1);
        g_lock.unlock();
    }).detach();
    std::unique_lock wait(started);
    taken.wait(wait, [&] { return held; });
}
[[gnu::section(".init_array"), gnu::used]] void (*set_up_as_libraries_do)(int, char**,
                                                                          char**) = &set_up;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    if (rw2::telling_player_game_gave_up()) {
        note("t");
        return 0;
    }
    note("s");
    (void)write(STDOUT_FILENO, "s", 1);
    const std::string part = argv[2];
    if (part == "crash-twice") {
        static int starts = 0;
        const int fd = open(g_log, O_RDONLY);
        char mark = 0;
        while (read(fd, &mark, 1) == 1) starts += mark == 's';
        close(fd);
        if (starts < 3) raise(starts == 1 ? SIGTRAP : SIGSEGV);
        return 7;
    }
    if (part == "keep-crashing") raise(SIGABRT);
    if (part == "wait") {
        for (;;) pause();
    }
    if (part == "leave-helper") {
        if (fork() == 0) {
            prctl(PR_SET_NAME, "WebKitHelper");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            note("h");
            _exit(0);
        }
        return 0;
    }
    if (part == "held-lock") {
        (void)write(g_release[1], "r", 1);
        return g_lock.try_lock_for(std::chrono::seconds(10)) ? 0 : 3;
    }
    return 2;
}
