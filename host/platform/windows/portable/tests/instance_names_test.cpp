/*
 * Checks that spellings of one folder share their object names while different folders do not, and
 * that text survives conversion between UTF-8 and UTF-16, with U+FFFD standing in for ill-formed
 * parts.
 */
#include "instance_names.hpp"

#include <gtest/gtest.h>

#include "text_encoding.hpp"

namespace rw2::windows {
namespace {

TEST(InstanceNames, OneFolderHowEverSpeltGivesOneName) {
    const InstanceNames base =
        instance_names(u"rabenwort2", u"C:\\Users\\Ada\\AppData\\Local\\com.x");
    EXPECT_TRUE(base.mutex.starts_with(u"Local\\rabenwort2-"));
    EXPECT_TRUE(base.pipe.starts_with(u"\\\\.\\pipe\\rabenwort2-"));
    // 6 and 9 are the lengths of the prefixes "Local\" and "\\.\pipe\"; what follows is the shared
    // id.
    EXPECT_EQ(base.mutex.substr(6), base.pipe.substr(9));
    // kernel object names allow no "\" after the namespace
    EXPECT_EQ(base.mutex.find(u'\\', 6), std::u16string::npos);

    for (std::u16string_view same :
         {u"c:\\users\\ada\\appdata\\local\\COM.X", u"C:/Users/Ada/AppData/Local/com.x",
          u"C:\\Users\\Ada\\AppData\\Local\\com.x\\"}) {
        SCOPED_TRACE(utf16_to_utf8(same));
        EXPECT_EQ(instance_names(u"rabenwort2", same).mutex, base.mutex);
    }
    for (std::u16string_view other :
         {u"C:\\Users\\Bea\\AppData\\Local\\com.x", u"C:\\Users\\Ada\\AppData\\Local\\com.y",
          u"C:\\Users\\\u00c4da\\AppData\\Local\\com.x"}) {
        SCOPED_TRACE(utf16_to_utf8(other));
        EXPECT_NE(instance_names(u"rabenwort2", other).mutex, base.mutex);
    }
}

TEST(TextEncoding, RoundTripsAndReplacesWhatIsIllFormed) {
    // Between them the rows cover sequences of one to four bytes; the four-byte one needs a
    // surrogate pair in UTF-16.
    const struct {
        std::string utf8;
        std::u16string utf16;
    } both_ways[] = {
        {"", u""},
        {"Rabenwort 2 \xE2\x80\x93 Nebelfjord", u"Rabenwort 2 \u2013 Nebelfjord"},
        {"\xC3\xA4\xC3\x9F\xF0\x9F\x9B\xA1", u"\u00e4\u00df\U0001F6E1"},
    };
    for (const auto& c : both_ways) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(utf8_to_utf16(c.utf8), c.utf16);
        EXPECT_EQ(utf16_to_utf8(c.utf16), c.utf8);
    }
    EXPECT_EQ(utf8_to_utf16("a\xC3"), u"a\uFFFD");                    // cut sequence
    // Each of the three bytes is replaced on its own, since 0xA0 cannot follow 0xED in valid
    // UTF-8.
    EXPECT_EQ(utf8_to_utf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
    // The expected literal is split because a hex escape takes in every hex digit after it, and
    // "a" is one.
    EXPECT_EQ(utf16_to_utf8(std::u16string(1, char16_t(0xDC00)) + u"a"),
              "\xEF\xBF\xBD"
              "a");
}

}  // namespace
}  // namespace rw2::windows
