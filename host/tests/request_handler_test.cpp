/*
 * Sends addresses through handle_request and checks status, body, type and headers of the answers.
 * FixtureSite serves the embedded table and compares bodies with the same files read from disk,
 * while the other tests build small tables to place broken streams or leave out the start page.
 * Together they fix the lookup: the path itself, page names made from it with ".html" or
 * "/index.html", then the start page. A stream that does not decode counts as not found, and
 * status 500 remains when no candidate is left.
 */
#include "request_handler.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "memory_table.hpp"

namespace rw2::embedded {
// Declared here and not through a header, so name, namespace and parameters must match the
// definition or the program does not link.
std::span<const ResourceEntry> fixture_resources();
}

namespace rw2 {
namespace {

using testing::as_text;
using testing::compressed;
using testing::MemoryTable;

// Has no closing slash, since test paths begin with one and are appended to it. The same text is
// expected back in the Access-Control-Allow-Origin header.
constexpr std::string_view kOrigin = "rabenwort://localhost";

std::string fixture(const std::string& name) {
    // u8path reads the name as UTF-8 on every platform, which the file with the umlaut needs, and
    // binary mode keeps line endings from being translated.
    std::ifstream in(std::filesystem::path(RW2_FIXTURE_SITE) / std::filesystem::u8path(name),
                     std::ios::binary);
    // Does not stop the test: a missing file is reported by name and then read as empty text.
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the first header whose name matches exactly, including case. The marker tells an absent
// header from one with an empty value.
std::string header(const Response& response, std::string_view name) {
    for (const auto& [key, value] : response.headers) {
        if (key == name) return value;
    }
    return "<missing>";
}

struct ServeCase {
    std::string address;
    std::string file;  // fixture served as the body
    std::string type;
};

class FixtureSite : public ::testing::Test {
   protected:
    ResourceTable table{embedded::fixture_resources()};
    Response get(const std::string& path) {
        return handle_request(table, std::string(kOrigin) + path, kOrigin);
    }
};

TEST_F(FixtureSite, AnswersEveryRequestFromTheTableWithTheStartPageAsFallback) {
    // A well-formed path far longer than any real file name; it must simply miss the table like
    // "/game" does.
    const std::string longPath = "/" + std::string(100000, 'a') + "/b.png";
    // A path that misses gets the start page with status 200, even where it looks like a picture
    // or a sound. Keys are compared after normalising: "/./assets//assets/./logo..." loses its
    // empty and "." segments and finds the picture, and "/%2e%2e%2f%2e%2e%2findex.html" becomes
    // "/../../index.html", which no entry has. "/%FF%FE%FD" turns into three replacement
    // characters, and the zero byte in "/notes%00.txt" stays in the key, so it does not match
    // "/notes.txt".
    const ServeCase cases[] = {
        {"/", "index.html", "text/html"},
        {"/index.html", "index.html", "text/html"},
        {"/index.html?cache=no#top", "index.html", "text/html"},
        {"/index.html/", "index.html", "text/html"},
        {"/index%2Ehtml", "index.html", "text/html"},
        {"/game", "index.html", "text/html"},
        {"/highscore", "index.html", "text/html"},
        {"/settings", "index.html", "text/html"},
        {"/license", "index.html", "text/html"},
        {"/legal/lizense", "index.html", "text/html"},
        {"/about", "about.html", "text/html"},  // page without its extension
        {"/docs", "docs/index.html", "text/html"},
        {"/docs/", "docs/index.html", "text/html"},
        {"/metadata.json", "metadata.json", "application/json"},
        {"/metadata%2Ejson", "metadata.json", "application/json"},
        {"/favicon.ico", "favicon.ico", "image/vnd.microsoft.icon"},
        {"/bundles/entry-0123abcd.js", "bundles/entry-0123abcd.js", "text/javascript"},
        {"/assets/assets/logo.3d462f475270d13eb3e2b06b1eebb33b.png",
         "assets/assets/logo.3d462f475270d13eb3e2b06b1eebb33b.png", "image/png"},
        {"/assets/assets/logo.00000000000000000000000000000000.png", "index.html", "text/html"},
        {"/assets/assets/bg_viking.56b37fb858a3e841b846db65545b38de.jpg",
         "assets/assets/bg_viking.56b37fb858a3e841b846db65545b38de.jpg", "image/jpeg"},
        {"/assets\\assets\\logo.3d462f475270d13eb3e2b06b1eebb33b.png",
         "assets/assets/logo.3d462f475270d13eb3e2b06b1eebb33b.png", "image/png"},
        {"/./assets//assets/./logo.3d462f475270d13eb3e2b06b1eebb33b.png",
         "assets/assets/logo.3d462f475270d13eb3e2b06b1eebb33b.png", "image/png"},
        // every sound is MPEG audio, including the MPEG-2 file its bytes do not reveal
        {"/assets/assets/sfx/correct.46f7a472b621ccef5488c250b41e6f83.mp3",
         "assets/assets/sfx/correct.46f7a472b621ccef5488c250b41e6f83.mp3", "audio/mpeg"},
        {"/assets/assets/sfx/win.4055ba7582daa78ae8feb8a64c7ce8a9.mp3",
         "assets/assets/sfx/win.4055ba7582daa78ae8feb8a64c7ce8a9.mp3", "audio/mpeg"},
        {"/assets/assets/sfx/wrong.1506875cd2b698b595dcfcfa73fcd3b5.mp3",
         "assets/assets/sfx/wrong.1506875cd2b698b595dcfcfa73fcd3b5.mp3", "audio/mpeg"},
        {"/assets/assets/sfx/missing.mp3", "index.html", "text/html"},
        {"/styles/site.css", "styles/site.css", "text/css"},
        {"/picture.svg", "picture.svg", "image/svg+xml"},
        {"/notes.txt", "notes.txt", "text/plain"},
        {"/LICENSE", "LICENSE", "application/octet-stream"},
        {"/page.xyz", "page.xyz", "text/html"},
        {"/%C3%BCbung.txt",
         "\xC3\xBC"
         "bung.txt",
         "text/plain"},
        {"/a%20b.txt", "a b.txt", "text/plain"},
        // traversal attempts and hostile input only ever reach the table
        {"/../../etc/passwd", "index.html", "text/html"},
        {"/%2e%2e/%2e%2e/etc/passwd", "index.html", "text/html"},
        {"/..\\..\\etc\\passwd", "index.html", "text/html"},
        {"/%2e%2e%2f%2e%2e%2findex.html", "index.html", "text/html"},
        // ".." names no file, even where resolving it would: the start page, never the icon.
        // (The browser tests' HTTP front removes dot segments before the handler sees them.)
        {"/x/../favicon.ico", "index.html", "text/html"},
        {"/../favicon.ico", "index.html", "text/html"},
        {"/x/..\\favicon.ico", "index.html", "text/html"},
        {"/x/%2E%2E/favicon.ico", "index.html", "text/html"},
        {"/x/./../notes.txt", "index.html", "text/html"},
        {"/docs/../about", "index.html", "text/html"},
        {"/%FF%FE%FD", "index.html", "text/html"},
        {"/notes%00.txt", "index.html", "text/html"},
        {longPath, "index.html", "text/html"},
    };
    for (const auto& c : cases) {
        // Cut to 80 characters, or a failure on the long path would print all of it.
        SCOPED_TRACE(c.address.substr(0, 80));
        const Response response = get(c.address);
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(as_text(response.body), fixture(c.file));
        EXPECT_EQ(response.content_type, c.type);
        // The type is given twice, as a field and as a header, and the two must agree.
        EXPECT_EQ(header(response, "Content-Type"), c.type);
        EXPECT_EQ(header(response, "Access-Control-Allow-Origin"), kOrigin);
    }
}

TEST_F(FixtureSite, PassesPagesThroughAsTextWithInvalidUtf8Replaced) {
    const Response response = get("/broken.html");
    // Only the bad byte after "caf" is replaced; the valid four-byte character behind it comes
    // through unchanged.
    EXPECT_EQ(as_text(response.body), "<!DOCTYPE html><p>caf\xEF\xBF\xBD \xF0\x9F\x8C\x8A</p>\n");
    // other files keep their bytes exactly
    EXPECT_EQ(as_text(get("/assets/assets/sfx/correct.46f7a472b621ccef5488c250b41e6f83.mp3").body),
              fixture("assets/assets/sfx/correct.46f7a472b621ccef5488c250b41e6f83.mp3"));
}

TEST(RequestHandler, StreamThatDoesNotDecodeFallsThroughToTheNextCandidate) {
    // The decoder may have put out some text before the shortened input ends, and that partial
    // text must not be served.
    std::vector<std::uint8_t> truncated = compressed(std::string(5000, 'x') + "tail");
    truncated.resize(truncated.size() / 2);
    std::vector<std::uint8_t> trailing = compressed("complete");
    // The stream itself is complete, but one byte follows its end; this too must count as not
    // decoding.
    trailing.push_back(0x00);
    MemoryTable memory;
    memory.add("/index.html", "<!DOCTYPE html><p>start</p>")
        .add_stream("/garbage", {0xDE, 0xAD, 0xBE, 0xEF})
        .add_stream("/truncated", truncated)
        .add_stream("/trailing", trailing)
        .add_stream("/docs.html", {0x01, 0x02})
        .add("/docs/index.html", "<html><p>docs</p></html>");
    // Comes after the last add, because table() takes in only what has been added so far.
    const ResourceTable table = memory.table();
    for (const char* path : {"/garbage", "/truncated", "/trailing"}) {
        // These addresses have no "://", so the whole text is taken as the path.
        const Response response = handle_request(table, path, kOrigin);
        EXPECT_EQ(response.status, 200) << path;
        EXPECT_EQ(as_text(response.body), "<!DOCTYPE html><p>start</p>") << path;
    }
    // "/docs.html" exists but does not decode, so the search goes on to "/docs/index.html" instead
    // of giving up or jumping to the start page.
    EXPECT_EQ(as_text(handle_request(table, "/docs", kOrigin).body), "<html><p>docs</p></html>");
}

TEST(RequestHandler, WithoutAStartPageUnknownPathsGiveStatus500) {
    MemoryTable memory;
    memory.add("/notes.txt", "words").add_stream("/broken.html", {0xFF});
    const ResourceTable table = memory.table();

    const Response missing = handle_request(table, "rabenwort://localhost/game?x=1", kOrigin);
    EXPECT_EQ(missing.status, 500);
    // The message names only the path: scheme, host and query are gone.
    EXPECT_EQ(as_text(missing.body), "asset not found: /game");
    EXPECT_EQ(header(missing, "Content-Type"), "text/plain");
    // Errors carry the header as well; without it a page of another origin could not read the
    // answer.
    EXPECT_EQ(header(missing, "Access-Control-Allow-Origin"), kOrigin);

    // The entry exists, but its stream is broken and no start page can stand in, so the outcome is
    // the same as for a missing one.
    EXPECT_EQ(handle_request(table, "/broken.html", kOrigin).status, 500);
    // The start page matters only as a fallback; a file that is found is served without it.
    EXPECT_EQ(handle_request(table, "/notes.txt", kOrigin).status, 200);
}

}  // namespace
}  // namespace rw2
