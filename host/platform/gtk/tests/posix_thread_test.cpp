/*
 * Checks the thread runner from inside its task: the new thread writes what it sees of itself into
 * locals of the test, which are read without a lock because the runner has joined the thread by
 * then.
 */
#include "../posix_thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <thread>

namespace rw2 {
namespace {

TEST(RunOnPosixThread, RunsTheTaskOnANamedThreadWithTheRequestedStackAndWaits) {
    constexpr std::size_t kStack = 8 * 1024 * 1024;
    std::thread::id task_thread;
    std::size_t stack_size = 0;
    // Linux limits thread names to 16 bytes with the terminating NUL.
    char name[16] = {};
    ASSERT_TRUE(run_on_posix_thread(kStack, "rw2-context", [&] {
        task_thread = std::this_thread::get_id();
        pthread_attr_t attributes;
        pthread_getattr_np(pthread_self(), &attributes);
        pthread_attr_getstacksize(&attributes, &stack_size);
        pthread_attr_destroy(&attributes);
        pthread_getname_np(pthread_self(), name, sizeof name);
    }));
    EXPECT_NE(task_thread, std::thread::id{});  // it ran, and had finished on return
    EXPECT_NE(task_thread, std::this_thread::get_id());
    // At least, not exactly: the system may round the size up.
    EXPECT_GE(stack_size, kStack);
    EXPECT_STREQ(name, "rw2-context");
}

// A refused stack size stops the runner before it creates a thread, so the flag must stay false.
TEST(RunOnPosixThread, ReportsAThreadThatCannotBeCreated) {
    bool ran = false;
    EXPECT_FALSE(run_on_posix_thread(1, "tiny", [&] { ran = true; }));  // below PTHREAD_STACK_MIN
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace rw2
