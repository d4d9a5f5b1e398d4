#pragma once

#include <chrono>
#include <deque>

namespace rw2 {

// When a game process that ended is started again. WebKitGTK aborts the whole program
// (SIGTRAP) when one of its helper processes ends before it has reported its process id, which
// no code of the program can catch; the crash signals are restarted, a few times a minute at
// most so that a program that cannot start does not loop.
class RestartPolicy {
   public:
    static constexpr int kMaxRestarts = 5;
    static constexpr std::chrono::seconds kWindow{60};

    // `signal` is the signal that ended the game, 0 when it exited by itself.
    bool restart_after(int signal, std::chrono::steady_clock::time_point now);

   private:
    std::deque<std::chrono::steady_clock::time_point> restarts_;
};

// Runs the rest of the program in a child process: there the program file is started again,
// with the same arguments and environment, and its own call returns at once. This process stays
// behind as the child's supervisor, forwards termination signals to it, starts it again when
// `RestartPolicy` says so and otherwise ends as the child ended, calling `tell_player` first
// when it gives up on a game that keeps crashing. Call first in the program, before anything
// is set up that the game would need: the game starts from a fresh image.
void run_supervised(void (*tell_player)());

}  // namespace rw2
