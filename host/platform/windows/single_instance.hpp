#pragma once

#include <windows.h>

#include "instance_names.hpp"

namespace rw2::windows {

// One running game per profile folder. The first start holds a named mutex for its lifetime
// and, once its event loop runs, takes requests for another window on a named pipe. A later
// start either hands over through the pipe or, when the holder ends first (say after its
// error dialog), takes the mutex over and runs itself, so no start waits forever on a dead one.
class SingleInstance {
   public:
    explicit SingleInstance(InstanceNames names) : names_(std::move(names)) {}
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    // True when a running game took the request for a window; false when this process now
    // holds the profile (or cannot tell, and runs anyway).
    bool hand_over_or_claim();
    // Takes requests from later starts: each posts `message` to `window`. Call after claiming.
    void serve(HWND window, UINT message);

   private:
    bool ask_running_instance();
    static DWORD WINAPI serve_pipe(LPVOID self);

    InstanceNames names_;
    HANDLE mutex_ = nullptr;
    bool owner_ = false;
    HWND window_ = nullptr;
    UINT message_ = 0;
    HANDLE server_ = nullptr;
};

}  // namespace rw2::windows
