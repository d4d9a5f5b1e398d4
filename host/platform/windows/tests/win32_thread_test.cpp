/*
 * Checks both outcomes of run_on_win32_thread: a task that finishes on its own named thread, with
 * the requested stack, before the call returns, and a thread that cannot be created, where false
 * comes back and the task stays unrun.
 */
#include "../win32_thread.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace rw2::windows {
namespace {

TEST(Win32Thread, RunsTheTaskOnANamedThreadWithTheStackAskedForAndWaits) {
    constexpr std::size_t kStack = 8 * 1024 * 1024;
    DWORD task_thread = 0;
    ULONG_PTR low = 0, high = 0;
    std::wstring name;
    ASSERT_TRUE(run_on_win32_thread(kStack, "rw2-context", [&] {
        task_thread = GetCurrentThreadId();
        GetCurrentThreadStackLimits(&low, &high);
        using GetDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);
        const auto get = reinterpret_cast<GetDescription>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
        PWSTR description = nullptr;
        if (get && SUCCEEDED(get(GetCurrentThread(), &description))) {
            name = description;
            LocalFree(description);
        }
    }));
    // the task has run to its end by the time the call returns
    EXPECT_NE(task_thread, 0u);
    EXPECT_NE(task_thread, GetCurrentThreadId());
    // The limits span the whole reserved range, not just the pages committed so far, so the 8 MiB
    // request must show up as at least 8388608 bytes.
    EXPECT_GE(high - low, kStack);
    EXPECT_EQ(name, L"rw2-context");
}

TEST(Win32Thread, ReportsAThreadThatCannotBeCreated) {
    bool ran = false;
    // more stack than a 64-bit address space can reserve
    EXPECT_FALSE(run_on_win32_thread(std::size_t{1} << 62, "rw2-huge", [&] { ran = true; }));
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace rw2::windows
