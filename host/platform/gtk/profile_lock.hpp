#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform.hpp"  // of the core: kHandOverPatience

namespace rw2 {

// One running process per profile folder where no session bus arbitrates: the process that
// holds the lock file in the folder listens on a local socket beside it, and a later start
// asks it there to open one more window. The kernel drops the lock when its holder dies, so a
// crashed game never leaves the profile blocked.
class ProfileLock {
   public:
    enum class Claim {
        Holder,      // this process holds the lock and listens for later starts
        HandedOver,  // the holder has opened a window for this start
        Alone,       // no lock to be had (unwritable folder, or told not to hand over)
        Unanswered,  // another process holds the lock but did not answer in time (stopped, hung)
    };

    // A connection gets `read_time` to send its request: one that sends nothing holds up only
    // the serving thread, never the window, and only for that long.
    explicit ProfileLock(std::chrono::milliseconds read_time = std::chrono::milliseconds(250))
        : read_time_(read_time) {}
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    ~ProfileLock();

    // Gives up after `patience`. The request tells the holder how long this start waits for
    // it, so a holder that only answers later (it was stopped) opens no window for a start
    // that has already given up.
    Claim claim(const std::filesystem::path& folder, bool may_hand_over,
                std::chrono::milliseconds patience = kHandOverPatience);

    // Listens on a thread of its own and calls `on_start` on the main loop (the default main
    // context) for each start handed over, while that loop runs.
    void serve(std::function<void()> on_start);

   private:
    bool take_lock();
    bool ask_holder(std::chrono::steady_clock::time_point give_up) const;
    void listen();
    void answer_requests();
    void answer_one(int fd);

    std::filesystem::path folder_;
    int folder_fd_ = -1;
    int lock_fd_ = -1;
    int listen_fd_ = -1;
    int wake_fds_[2] = {-1, -1};  // written to end the serving thread
    std::thread server_;
    std::chrono::milliseconds read_time_;
    std::atomic<bool> stopping_ = false;
    std::function<void()> on_start_;
};

}  // namespace rw2
