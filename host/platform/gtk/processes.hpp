// What the program knows of processes from /proc.
#pragma once

#include <functional>
#include <string_view>

namespace rw2 {

// Whether the process with this id still runs. A killed process whose parent went with it can
// stay a zombie for a while where nothing reaps it: that one has ended.
bool process_running(long id);

// Whether a child of this process runs whose command name (as the kernel keeps it, 15 bytes at
// most) `named` accepts.
bool child_running(const std::function<bool(std::string_view name)>& named);

}  // namespace rw2
