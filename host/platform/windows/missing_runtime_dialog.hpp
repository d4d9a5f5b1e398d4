#pragma once

namespace rw2::windows {

// The task dialog for a missing web view runtime: returns when the user has closed it.
void show_missing_runtime_dialog();

}  // namespace rw2::windows
