/*
 * Runs a table of messages through `announcement_text` and compares each result with the text
 * expected to be spoken, where nullopt stands for a message that is refused.
 */
#include "../announcements.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rw2 {
namespace {

struct Case {
    const char* name;
    std::string message;
    std::optional<std::string> spoken;
};

TEST(AnnouncementText, TakesPlainTextOfBoundedLengthOnly) {
    // "ä" takes two bytes in UTF-8, so this text fills the limit exactly although it has one
    // character fewer; the limit counts bytes, and one more "a" must be refused.
    const std::string longest = std::string(kMaxAnnouncementBytes - 2, 'a') + "ä";
    const Case cases[] = {
        {"as the page says it", "Wort: Lücke O O Lücke. Fehler: 1 von 6.",
         "Wort: Lücke O O Lücke. Fehler: 1 von 6."},
        {"white space folded and trimmed", " \tGeschafft!\n\n Das Wort\u00a0war: BOOK  ",
         "Geschafft! Das Wort war: BOOK"},
        {"control characters are gaps", "Ver\x1bloren\x7f.\u0085Ende", "Ver loren . Ende"},
        {"only white space", " \n\t ", std::nullopt},
        {"empty", "", std::nullopt},
        {"invalid UTF-8", "Fehler \xc3(", std::nullopt},
        {"longest taken", longest, longest},
        {"one byte too long", longest + "a", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(announcement_text(c.message), c.spoken) << c.name;
    }
}

}  // namespace
}  // namespace rw2
