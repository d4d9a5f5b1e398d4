#include "../profile_lock.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <future>

namespace rw2 {
namespace {

namespace fs = std::filesystem;
using Claim = ProfileLock::Claim;

class ProfileLockTest : public ::testing::Test {
   protected:
    ProfileLockTest() {
        char pattern[] = "/tmp/rw2-lock-XXXXXX";
        folder = mkdtemp(pattern);
    }
    ~ProfileLockTest() override {
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder);
    }

    // Runs `start` on its own thread while this thread's main loop serves the holder.
    Claim claim_while_serving(ProfileLock& later, const fs::path& where, bool may_hand_over) {
        auto claimed = std::async(std::launch::async, [&] {
            return later.claim(where, may_hand_over, std::chrono::seconds(20));
        });
        while (claimed.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            g_main_context_iteration(nullptr, FALSE);
        }
        return claimed.get();
    }

    fs::path folder;
};

TEST_F(ProfileLockTest, TheFirstHoldsTheProfileAndOpensAWindowForEachLaterStart) {
    ProfileLock first;
    ASSERT_EQ(first.claim(folder, true), Claim::Holder);
    std::atomic<int> windows_opened = 0;
    first.serve([&] { ++windows_opened; });

    for (int start = 1; start <= 2; ++start) {
        ProfileLock later;
        EXPECT_EQ(claim_while_serving(later, folder, true), Claim::HandedOver);
        EXPECT_EQ(windows_opened, start);
    }
}

TEST_F(ProfileLockTest, AHolderThatDoesNotAnswerInTimeOpensNoWindowForTheStartThatGaveUp) {
    ProfileLock first;
    ASSERT_EQ(first.claim(folder, true), Claim::Holder);
    int windows_opened = 0;
    first.serve([&] { ++windows_opened; });

    // the holder's main loop does not run while the later start waits: it is stopped
    ProfileLock given_up;
    EXPECT_EQ(given_up.claim(folder, true, std::chrono::milliseconds(600)), Claim::Unanswered);

    // resumed, it finds the request that waited in its queue and drops it
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    EXPECT_EQ(windows_opened, 0);
    // and still answers the next start
    ProfileLock next;
    EXPECT_EQ(claim_while_serving(next, folder, true), Claim::HandedOver);
    EXPECT_EQ(windows_opened, 1);
}

// Any process of the user may connect to the socket and send nothing: the main loop (the
// window) goes on meanwhile, and the next start is still served once the idle one's time is up.
TEST_F(ProfileLockTest, AConnectionThatSendsNothingHoldsUpNeitherTheLoopNorTheNextStart) {
    ProfileLock first(std::chrono::seconds(600));
    ASSERT_EQ(first.claim(folder, true), Claim::Holder);
    int windows_opened = 0;
    first.serve([&] { ++windows_opened; });
    const int idle = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    const std::string path = (folder / "instance.socket").string();
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(connect(idle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // a request for the main loop queued behind the connection, as a frame of the window is
    bool loop_ran = false;
    g_idle_add(
        +[](gpointer ran) -> gboolean {
            *static_cast<bool*>(ran) = true;
            return G_SOURCE_REMOVE;
        },
        &loop_ran);
    while (!loop_ran) g_main_context_iteration(nullptr, TRUE);
    // the holder still waits for the idle connection's request: it has not given up on it
    char byte = 0;
    EXPECT_EQ(recv(idle, &byte, 1, MSG_DONTWAIT), -1);
    EXPECT_EQ(errno, EAGAIN);
    close(idle);
    ProfileLock later;
    EXPECT_EQ(claim_while_serving(later, folder, true), Claim::HandedOver);
    EXPECT_EQ(windows_opened, 1);
}

TEST_F(ProfileLockTest, AStartThatMayNotHandOverRunsAloneAndOpensNothingThere) {
    ProfileLock first;
    ASSERT_EQ(first.claim(folder, true), Claim::Holder);
    int windows_opened = 0;
    first.serve([&] { ++windows_opened; });
    ProfileLock automated;
    EXPECT_EQ(automated.claim(folder, false), Claim::Alone);
    EXPECT_EQ(windows_opened, 0);
}

TEST_F(ProfileLockTest, TheLockIsFreeAgainOnceItsHolderIsGone) {
    {
        ProfileLock first;
        ASSERT_EQ(first.claim(folder, true), Claim::Holder);
    }
    ProfileLock next;
    EXPECT_EQ(next.claim(folder, true), Claim::Holder);  // the old socket file is replaced
}

TEST_F(ProfileLockTest, DifferentProfilesDoNotMeet) {
    const fs::path other = folder / "other";
    fs::create_directory(other);
    ProfileLock first, second;
    EXPECT_EQ(first.claim(folder, true), Claim::Holder);
    EXPECT_EQ(second.claim(other, true), Claim::Holder);
}

TEST_F(ProfileLockTest, AFolderTooDeepForASocketPathStillWorks) {
    fs::path deep = folder;
    while (deep.string().size() < 150) deep /= "verschachtelt";
    fs::create_directories(deep);
    ProfileLock first;
    ASSERT_EQ(first.claim(deep, true), Claim::Holder);
    int windows_opened = 0;
    first.serve([&] { ++windows_opened; });
    ProfileLock later;
    EXPECT_EQ(claim_while_serving(later, deep, true), Claim::HandedOver);
    EXPECT_EQ(windows_opened, 1);
}

TEST_F(ProfileLockTest, NoLockWhereNoFileCanBeMade) {
    ProfileLock in_missing_folder;
    EXPECT_EQ(in_missing_folder.claim(folder / "missing", true), Claim::Alone);
}

}  // namespace
}  // namespace rw2
