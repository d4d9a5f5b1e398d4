#include "url_path.hpp"

#include <gtest/gtest.h>

namespace rw2 {
namespace {

struct PathCase {
    std::string address;
    std::string path;
};

TEST(RequestPath, TakesThePartAfterTheOriginUpToQueryOrFragment) {
    const PathCase cases[] = {
        {"rabenwort://localhost/", "/"},
        {"rabenwort://localhost", ""},
        {"rabenwort://localhost/game?round=2#top", "/game"},
        {"rabenwort://localhost/index.html#a?b", "/index.html"},
        {"rabenwort://localhost?x=/y", ""},
        {"/plain/path?q", "/plain/path"},
    };
    for (const auto& c : cases) EXPECT_EQ(request_path(c.address), c.path) << c.address;
}

struct KeyCase {
    std::string path;
    std::string key;
};

TEST(ResourceKey, NormalisesRequestPaths) {
    using namespace std::string_literals;
    const KeyCase cases[] = {
        {"/", "/index.html"},
        {"", "/index.html"},
        {"/index.html/", "/index.html"},            // one trailing slash dropped
        {"/docs//", "/docs"},                       // the second one is an empty segment
        {"/index%2Ehtml", "/index.html"},           // decoded before the lookup
        {"/assets\\logo.png", "/assets/logo.png"},  // backslash separates segments
        {"//a/./b//c", "/a/b/c"},                   // empty and "." segments vanish
        {"/./", "/"},
        {"/../../etc/passwd", "/../../etc/passwd"},  // ".." is kept as text, never resolved
        {"/%2e%2e/%2E%2E/etc/passwd", "/../../etc/passwd"},
        {"/a/..%5C..%5Csecret", "/a/../../secret"},
        {"/%C3%BCbung.txt",
         "/\xC3\xBC"
         "bung.txt"},  // valid UTF-8 survives decoding
        {"/a%20b.txt", "/a b.txt"},
        {"/%FF%FE", "/\xEF\xBF\xBD\xEF\xBF\xBD"},  // invalid UTF-8 becomes U+FFFD
        {"/a%00b", "/a\0b"s},                      // NUL stays a plain byte of the key
        {"/100%", "/100%"},                        // malformed escapes stay as they are
        {"/%zz%4", "/%zz%4"},
        {"/a+b", "/a+b"},
    };
    for (const auto& c : cases) EXPECT_EQ(resource_key(c.path), c.key) << c.path;
}

struct Utf8Case {
    std::string bytes;
    std::string text;
};

TEST(SanitizeUtf8, ReplacesEachMaximalIllFormedPart) {
    const std::string r = "\xEF\xBF\xBD";
    const Utf8Case cases[] = {
        {"plain \xC3\xA4 \xF0\x9F\x8C\x8A", "plain \xC3\xA4 \xF0\x9F\x8C\x8A"},
        {"caf\xE9", "caf" + r},
        {"\xE2\x82", r},  // truncated three-byte sequence: one replacement
        {"\xE2\x82x", r + "x"},
        {"\xC0\xAF", r + r},                  // overlong encodings are refused byte by byte
        {"\xED\xA0\x80", r + r + r},          // surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // beyond U+10FFFF
        {"\x80", r},
    };
    for (const auto& c : cases) EXPECT_EQ(sanitize_utf8(c.bytes), c.text);
}

}  // namespace
}  // namespace rw2
