/*
 * Puts each address of one table to decide_navigation and decide_new_window and compares both
 * verdicts. The page's own addresses may be navigated to but get no new window, the website goes
 * to the browser either way, and everything else in the table is refused.
 */
#include "link_policy.hpp"

#include <gtest/gtest.h>

namespace rw2 {
namespace {

constexpr std::string_view kOrigin = "rabenwort://localhost";
// The closing slash ends the host name, so an address that begins with this text has exactly this
// host.
constexpr std::string_view kWebsite = "https://nebelfjord.example/";

struct LinkCase {
    std::string address;
    LinkVerdict navigation;
    LinkVerdict new_window;
};

TEST(LinkPolicy, KeepsOwnContentAndHandsOnlyTheMakersWebsiteToTheBrowser) {
    using enum LinkVerdict;
    const LinkCase cases[] = {
        {"rabenwort://localhost/", Allow, Refuse},
        {"rabenwort://localhost/game?x#y", Allow, Refuse},
        {"rabenwort://localhost", Allow, Refuse},
        {"rabenwort://localhost.evil.example/", Refuse, Refuse},
        {"blob:rabenwort://localhost/6f1c2b9e-0d4a-4c1e-9b7a-2f3e4d5c6b7a", Allow, Refuse},
        {"blob:rabenwort://localhost.evil.example/6f1c2b9e", Refuse, Refuse},
        {"blob:https://evil.example/6f1c2b9e", Refuse, Refuse},
        {"blob:", Refuse, Refuse},
        {"https://nebelfjord.example/", OpenExternally, OpenExternally},
        {"https://nebelfjord.example/impressum?x=1", OpenExternally, OpenExternally},
        {"https://nebelfjord.example.evil.example/", Refuse, Refuse},
        {"https://nebelfjord.example@evil.example/", Refuse, Refuse},
        {"http://nebelfjord.example/", Refuse, Refuse},
        {"https://nebelfjord.example/a b", Refuse, Refuse},
        {"https://nebelfjord.example/\n", Refuse, Refuse},
        {"mailto:kontakt@nebelfjord.example", Refuse, Refuse},
        {"file:///home/user/dropped.txt", Refuse, Refuse},
        {"javascript:alert(1)", Refuse, Refuse},
        {"about:blank", Refuse, Refuse},
        {"", Refuse, Refuse},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decide_navigation(c.address, kOrigin, kWebsite), c.navigation) << c.address;
        EXPECT_EQ(decide_new_window(c.address, kWebsite), c.new_window) << c.address;
    }
}

}  // namespace
}  // namespace rw2
