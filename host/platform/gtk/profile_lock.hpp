#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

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

    ProfileLock() = default;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    ~ProfileLock();

    // Gives up after `patience`. The request tells the holder how long this start waits for
    // it, so a holder that only answers later (it was stopped) opens no window for a start
    // that has already given up.
    Claim claim(const std::filesystem::path& folder, bool may_hand_over,
                std::chrono::milliseconds patience = std::chrono::seconds(10));

    // While the holder's main loop runs, calls `on_start` for each start handed over.
    void serve(std::function<void()> on_start);

   private:
    bool take_lock();
    bool ask_holder(std::chrono::steady_clock::time_point give_up) const;
    void listen();
    void answer_one();

    std::filesystem::path folder_;
    int folder_fd_ = -1;
    int lock_fd_ = -1;
    int listen_fd_ = -1;
    unsigned watch_ = 0;
    std::function<void()> on_start_;
};

}  // namespace rw2
