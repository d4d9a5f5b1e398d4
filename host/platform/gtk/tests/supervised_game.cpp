// The program under its supervisor, as the supervisor's tests need it: each start of the game
// adds one byte to the log, then plays the part named.
//   rw2_supervised_game <log> <given-up mark> <part>
//   crash-twice: ends by SIGTRAP, then SIGSEGV, then exits with 7
//   keep-crashing: ends by SIGABRT every time
//   wait: waits for a signal
//   held-lock: before the supervisor starts, a thread takes a lock and keeps it; the game exits
//              with 0 when it can take that lock itself, 3 when it finds it held
#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "../supervisor.hpp"

namespace {

std::string g_given_up_mark;
std::mutex g_lock;

// Takes `g_lock` on a thread of its own that keeps it, as a library's helper thread may hold its
// lock at any moment; only once, in the process that the test started.
void hold_lock_on_a_thread() {
    if (std::getenv("RW2_TEST_LOCK_HELD") != nullptr) return;
    setenv("RW2_TEST_LOCK_HELD", "1", 1);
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
        for (;;) pause();
    }).detach();
    std::unique_lock wait(started);
    taken.wait(wait, [&] { return held; });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const std::string log = argv[1];
    const std::string part = argv[3];
    g_given_up_mark = argv[2];
    if (part == "held-lock") hold_lock_on_a_thread();

    rw2::run_supervised(+[] { close(open(g_given_up_mark.c_str(), O_WRONLY | O_CREAT, 0600)); });

    const int out = open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0600);
    (void)write(out, "s", 1);
    close(out);
    const auto starts = std::filesystem::file_size(log);
    if (part == "crash-twice") {
        if (starts < 3) raise(starts == 1 ? SIGTRAP : SIGSEGV);
        return 7;
    }
    if (part == "keep-crashing") raise(SIGABRT);
    if (part == "wait") {
        for (;;) pause();
    }
    if (part == "held-lock") return g_lock.try_lock() ? 0 : 3;
    return 2;
}
