#pragma once

#include <cstddef>
#include <functional>

namespace rw2 {

// Runs `task` on a new named thread with the given stack size and waits for it.
// False when the thread cannot be created (the task has not run). `task` must not throw.
bool run_on_posix_thread(std::size_t stack_size, const char* name,
                         const std::function<void()>& task);

}  // namespace rw2
