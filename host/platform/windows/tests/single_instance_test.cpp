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

// Takes each request as a window opened.
LRESULT CALLBACK count_requests(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kRequest) {
        ++requests;
        return 1;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

using Outcome = SingleInstance::Outcome;

std::chrono::steady_clock::time_point in(std::chrono::milliseconds wait) {
    return std::chrono::steady_clock::now() + wait;
}
constexpr std::chrono::seconds kLong{60};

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
    ASSERT_EQ(first.hand_over_or_claim(in(kLong)), Outcome::Claimed);

    // mutex ownership is per thread: the later start runs on a thread of its own
    std::atomic<int> later = -1;
    std::thread start([&] {
        later = SingleInstance(names).hand_over_or_claim(in(kLong)) == Outcome::HandedOver;
    });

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
    ASSERT_EQ(first->hand_over_or_claim(in(kLong)), Outcome::Claimed);

    std::atomic<int> later = -1;
    std::thread start([&] {
        later = SingleInstance(names).hand_over_or_claim(in(kLong)) == Outcome::HandedOver;
    });
    // the first ends (say after its error dialog) without ever serving
    first.reset();
    start.join();
    EXPECT_EQ(later, 0);
}

TEST(SingleInstance, DifferentProfilesNeverMeet) {
    SingleInstance a(fresh_names("profile-a")), b(fresh_names("profile-b"));
    EXPECT_EQ(a.hand_over_or_claim(in(kLong)), Outcome::Claimed);
    std::atomic<int> other = -1;
    std::thread start([&] { other = b.hand_over_or_claim(in(kLong)) == Outcome::Claimed; });
    start.join();
    EXPECT_EQ(other, 1);
}

// A first start that neither serves nor ends (hanging, or showing an error), or one that is
// closing and serves no more: the later start gives up at its deadline, and no request is
// taken as a window.
TEST(SingleInstance, ALaterStartGivesUpAtItsDeadlineWhenTheFirstDoesNotTakeIt) {
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing" : "not serving");
        const InstanceNames names = fresh_names(closing ? "closing" : "hanging");
        SingleInstance first(names);
        ASSERT_EQ(first.hand_over_or_claim(in(kLong)), Outcome::Claimed);
        requests = 0;
        HWND window = message_window();
        if (closing) {
            first.serve(window, kRequest);
            first.stop_serving();
        }
        std::atomic<int> later = -1;
        std::thread start([&] {
            later = static_cast<int>(
                SingleInstance(names).hand_over_or_claim(in(std::chrono::milliseconds(500))));
        });
        EXPECT_TRUE(pump_until([&] { return later != -1; }));
        start.join();
        EXPECT_EQ(later, static_cast<int>(Outcome::Unanswered));
        EXPECT_EQ(requests, 0);
        DestroyWindow(window);
    }
}

}  // namespace
}  // namespace rw2::windows
