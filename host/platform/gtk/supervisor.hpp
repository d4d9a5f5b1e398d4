#pragma once

#include <chrono>
#include <deque>

namespace rw2 {

// How long the supervisor waits for the helpers a game left behind.
inline constexpr std::chrono::seconds kHelpersPatience{2};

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

// Runs the rest of the program in a child process and returns there; this process stays
// behind as the child's supervisor, forwards termination signals to it, starts it again when
// `RestartPolicy` says so and otherwise ends as the child ended. Each time the game has ended it
// waits, kHelpersPatience at most, for the web view's helper processes that the game left
// behind (they write into the profile until they end, and come to the supervisor when the game
// goes), then calls `after_game`. When it gives up on a game that keeps crashing, it first
// returns in one more child, where `telling_player_game_gave_up()` is true, and waits for that
// one to end.
//
// Call it before any library has set itself up, from the program's pre-initialisation: the
// libraries start threads of their own as they do (the web view library's allocator runs one),
// and a child forked while one of them held a lock finds it held for good and waits forever.
// The supervisor itself then never sets up any library, and stays as small as a process can.
// `environment` is the program's, as the C library hands it to the pre-initialisation.
void run_supervised(char** environment, void (*after_game)());

// Whether this process only has to tell the player that the game was given up.
bool telling_player_game_gave_up();

}  // namespace rw2
