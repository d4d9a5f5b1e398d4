#include "../single_instance.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace rw2::windows {
namespace {

constexpr UINT kRequest = WM_APP + 7;

// Kernel object names of a folder no other run of these tests uses.
InstanceNames fresh_names(const char* test) {
    std::u16string folder = u"C:\\rw2-single-instance-test\\";
    for (const char* c = test; *c; ++c) folder += static_cast<char16_t>(*c);
    folder += u'-';
    for (char c : std::to_string(GetCurrentProcessId())) folder += static_cast<char16_t>(c);
    return instance_names(u"rw2-test", folder);
}

// Pumps this thread's messages until `done` holds or a generous time has passed.
template <typename Done>
bool pump_until(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    MSG message;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    return true;
}

std::atomic<int> requests{0};

LRESULT CALLBACK count_requests(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kRequest) ++requests;
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

HWND message_window() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = &count_requests;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"rw2-single-instance-test";
    RegisterClassW(&window_class);  // again on the second test: already there is fine
    return CreateWindowExW(0, window_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           window_class.hInstance, nullptr);
}

TEST(SingleInstance, ALaterStartWaitsUntilTheFirstServesThenHandsOver) {
    const InstanceNames names = fresh_names("hand-over");
    SingleInstance first(names);
    ASSERT_FALSE(first.hand_over_or_claim());

    // mutex ownership is per thread: the later start runs on a thread of its own
    std::atomic<int> later = -1;
    std::thread start([&] { later = SingleInstance(names).hand_over_or_claim() ? 1 : 0; });

    requests = 0;
    HWND window = message_window();
    ASSERT_NE(window, nullptr);
    first.serve(window, kRequest);
    EXPECT_TRUE(pump_until([&] { return later != -1 && requests == 1; }));
    start.join();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(requests, 1);
    DestroyWindow(window);
}

TEST(SingleInstance, ALaterStartTakesOverWhenTheFirstEndsWithoutServing) {
    const InstanceNames names = fresh_names("take-over");
    std::optional<SingleInstance> first;
    first.emplace(names);
    ASSERT_FALSE(first->hand_over_or_claim());

    std::atomic<int> later = -1;
    std::thread start([&] { later = SingleInstance(names).hand_over_or_claim() ? 1 : 0; });
    // the first ends (say after its error dialog) without ever serving
    first.reset();
    start.join();
    EXPECT_EQ(later, 0);
}

TEST(SingleInstance, DifferentProfilesNeverMeet) {
    SingleInstance a(fresh_names("profile-a")), b(fresh_names("profile-b"));
    EXPECT_FALSE(a.hand_over_or_claim());
    std::atomic<int> other = -1;
    std::thread start([&] { other = b.hand_over_or_claim() ? 1 : 0; });
    start.join();
    EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace rw2::windows
