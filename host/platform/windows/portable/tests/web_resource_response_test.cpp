/*
 * Checks the path of a resource request from the web view's UTF-16 address to the finished
 * response. Some tests run the core's request handler on an in-memory file table; others pass in a
 * small lambda, to look at the address the handler receives or to return a response made up for
 * the test.
 */
#include "web_resource_response.hpp"

#include <gtest/gtest.h>

#include "memory_table.hpp"

namespace rw2::windows {
namespace {

using testing::MemoryTable;

constexpr std::string_view kOrigin = "rabenwort://localhost";

class ResourceRequest : public ::testing::Test {
   protected:
    // Binds a file table and the origin into the one-argument handler that answer_resource_request
    // takes. The table is fetched here, once, and the tests add their files before this call.
    std::function<Response(std::string_view)> handler_for(MemoryTable& files) {
        return [table = files.table()](std::string_view address) {
            return handle_request(table, address, kOrigin);
        };
    }
};

TEST_F(ResourceRequest, AnswersFromTheTableWithStatusReasonHeadersAndBody) {
    MemoryTable files;
    files.add("/index.html", "<!DOCTYPE html><p>start</p>").add("/metadata.json", "{}");
    const auto handle = handler_for(files);

    // The second row names a path that is not in the table and still gets the start page, with its
    // query and fragment ignored.
    const struct {
        std::u16string_view uri;
        std::u16string_view media_type;
        std::string body;
    } cases[] = {
        {u"rabenwort://localhost/", u"text/html", "<!DOCTYPE html><p>start</p>"},
        {u"rabenwort://localhost/game?x=1#top", u"text/html", "<!DOCTYPE html><p>start</p>"},
        {u"rabenwort://localhost/metadata.json", u"application/json", "{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::as_text({c.body.begin(), c.body.end()}));
        const WebResourceResponse r = answer_resource_request(c.uri, handle);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.reason, u"OK");
        EXPECT_EQ(r.media_type, c.media_type);
        // Compared as a whole, so the order of the headers counts, as does the absence of a line
        // break after the last.
        EXPECT_EQ(r.headers,
                  u"Access-Control-Allow-Origin: rabenwort://localhost\r\nContent-Type: " +
                      std::u16string(c.media_type));
        EXPECT_EQ(testing::as_text(r.body), c.body);
    }
}

// Without /index.html there is no page to fall back on for an unknown path, so the answer is a 500
// and not a 404. Its body names the path without scheme and host.
TEST_F(ResourceRequest, ATableWithoutStartPageGivesAPlainText500) {
    MemoryTable files;
    files.add("/other.html", "x");
    const WebResourceResponse r =
        answer_resource_request(u"rabenwort://localhost/nothing", handler_for(files));
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(r.reason, u"Internal Server Error");
    EXPECT_EQ(r.media_type, u"text/plain");
    EXPECT_EQ(r.headers,
              u"Access-Control-Allow-Origin: rabenwort://localhost\r\nContent-Type: text/plain");
    EXPECT_EQ(testing::as_text(r.body), "asset not found: /nothing");
}

TEST_F(ResourceRequest, TheAddressReachesTheHandlerAsUtf8) {
    std::string seen;
    const auto record = [&seen](std::string_view address) {
        // Copied into a string, because the view points at a temporary that is gone once
        // answer_resource_request returns.
        seen = address;
        return Response{};
    };
    // Only the encoding changes: the percent escapes in the third row arrive undecoded.
    const struct {
        std::u16string uri;
        std::string address;
    } cases[] = {
        {u"rabenwort://localhost/M\u00fcnze", "rabenwort://localhost/M\xC3\xBCnze"},
        {u"rabenwort://localhost/\U0001F6E1", "rabenwort://localhost/\xF0\x9F\x9B\xA1"},
        {u"rabenwort://localhost/%C3%BC", "rabenwort://localhost/%C3%BC"},
        // a lone surrogate cannot be UTF-8: it becomes U+FFFD
        {std::u16string(u"rabenwort://localhost/") + char16_t(0xD83D) + u"x",
         "rabenwort://localhost/\xEF\xBF\xBDx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        answer_resource_request(c.uri, record);
        EXPECT_EQ(seen, c.address);
    }
}

TEST_F(ResourceRequest, AHeaderStaysOneLineAndTextIsUtf16) {
    const auto handle = [](std::string_view) {
        Response r;
        r.status = 299;
        r.content_type = "text/plain; charset=utf-8";
        // CR and LF each become a space, hence the two spaces expected below; left in, they would
        // make Set-Cookie a header of its own.
        r.headers = {{"X-Note", "gr\xC3\xBC\xC3\x9F\r\nSet-Cookie: a=b"}};
        return r;
    };
    const WebResourceResponse r = answer_resource_request(u"rabenwort://localhost/", handle);
    EXPECT_EQ(r.status, 299);
    // 299 is not among the statuses with a known phrase.
    EXPECT_EQ(r.reason, u"");
    // No Content-Type line is expected: the content type goes to media_type, and the header text
    // holds only what the handler listed.
    EXPECT_EQ(r.headers, u"X-Note: gr\u00fc\u00df  Set-Cookie: a=b");
    EXPECT_EQ(r.media_type, u"text/plain; charset=utf-8");
}

}  // namespace
}  // namespace rw2::windows
