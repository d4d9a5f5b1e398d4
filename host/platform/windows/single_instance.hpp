#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>

#include "instance_names.hpp"

namespace rw2::windows {

// One running game per profile folder. The first start holds a named mutex until it ends and,
// from the time its event loop runs until its last window closes, takes requests for another
// window on a named pipe. A later start either hands over through the pipe or, when the holder
// ends first (say after its error dialog), takes the mutex over and runs itself. A holder that
// neither ends nor answers (hanging, or still showing an error) is given up on at the deadline;
// unlike the Linux hand-over, the request itself carries no deadline.
class SingleInstance {
   public:
    enum class Outcome { HandedOver, Claimed, Unanswered };

    explicit SingleInstance(InstanceNames names) : names_(std::move(names)) {}
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    // HandedOver when a running game opened a window for this start; Claimed when this process
    // now holds the profile (or cannot tell, and runs anyway); Unanswered at `give_up`.
    Outcome hand_over_or_claim(std::chrono::steady_clock::time_point give_up);
    // Takes requests from later starts: each is sent to `window` as `message`, which returns
    // nonzero when it opened a window; only then is the start told it was taken over. Call
    // after claiming.
    void serve(HWND window, UINT message);
    // Answers no further request (the last window is closing): a later start then waits for
    // this process to end and takes the profile over.
    void stop_serving() { serving_ = false; }

   private:
    bool ask_running_instance();
    static DWORD WINAPI serve_pipe(LPVOID self);

    InstanceNames names_;
    HANDLE mutex_ = nullptr;
    bool owner_ = false;
    HWND window_ = nullptr;
    UINT message_ = 0;
    HANDLE server_ = nullptr;
    std::atomic<bool> serving_{true};
};

}  // namespace rw2::windows
