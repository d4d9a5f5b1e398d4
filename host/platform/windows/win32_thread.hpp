#pragma once

#include <cstddef>
#include <functional>

namespace rw2::windows {

// Runs `task` on a new thread with `stack_size` bytes of stack reserved, names it, and waits
// for it. False when the thread cannot be created (then `task` has not run).
bool run_on_win32_thread(std::size_t stack_size, const char* name,
                         const std::function<void()>& task);

}  // namespace rw2::windows
