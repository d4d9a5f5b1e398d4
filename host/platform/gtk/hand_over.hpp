#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "platform.hpp"

namespace rw2 {

// A later start asks the running game to open a window for it and waits at most its patience.
// The request carries a deadline on the monotonic clock, which all processes of the machine
// share; the running game honours only requests whose deadline has not passed, and the asker
// keeps listening a little beyond it, so a game that was stopped and resumes never opens a
// window for a start that has given up and told its player so.
// The patience, kHandOverPatience, is every backend's (platform.hpp).

inline std::int64_t monotonic_millis(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

inline std::int64_t monotonic_millis() {
    return monotonic_millis(std::chrono::steady_clock::now());
}

// The deadline to send with a request made at `now` by a start that gives up at `give_up`:
// the last two seconds (or the last half, when less is left) are for the answer's way back.
inline std::chrono::steady_clock::time_point answer_deadline(
    std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point give_up) {
    using std::chrono::milliseconds;
    const auto left = std::chrono::duration_cast<milliseconds>(give_up - now);
    return give_up - std::min<milliseconds>(std::chrono::seconds(2), left / 2);
}

}  // namespace rw2
