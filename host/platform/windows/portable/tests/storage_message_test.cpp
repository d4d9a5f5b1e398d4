/*
 * Runs tables of inputs through the storage message parser and the web view failure classifier,
 * and compares the storage answers with their exact JSON text.
 */
#include "storage_message.hpp"

#include <gtest/gtest.h>

#include "webview_failure.hpp"

namespace rw2::windows {
namespace {

TEST(StorageMessage, ReadsThePagesQuestionAndRefusesAnythingElse) {
    // An empty id marks a message that must be refused. Key order does not matter, but both
    // numbers must be there: "-1" and a quoted "7" do not start with a digit, 5x does not end at a
    // comma or brace, and a bare string is no object.
    const struct {
        std::string_view json;
        std::optional<std::uint64_t> id, bytes;
    } cases[] = {
        {R"({"rw2Storage":7,"bytes":1024})", 7, 1024},
        {R"({"bytes":0,"rw2Storage":1})", 1, 0},
        {R"({"rw2Storage":7})", {}, {}},
        {R"({"rw2Storage":-1,"bytes":5})", {}, {}},
        {R"({"rw2Storage":"7","bytes":5})", {}, {}},
        {R"({"rw2Storage":7,"bytes":5x})", {}, {}},
        {R"("rw2Storage")", {}, {}},
        {"", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.json));
        const auto question = parse_storage_question(c.json);
        // ASSERT rather than EXPECT, because the lines below dereference both optionals.
        ASSERT_EQ(question.has_value(), c.id.has_value());
        if (!question) continue;
        EXPECT_EQ(question->id, *c.id);
        EXPECT_EQ(question->bytes, *c.bytes);
    }
}

TEST(StorageMessage, AnswersWithTheQuestionsId) {
    EXPECT_EQ(storage_answer({.id = 3, .bytes = 10}, true), R"({"rw2Storage":3,"room":true})");
    EXPECT_EQ(storage_answer({.id = 4, .bytes = 10}, false), R"({"rw2Storage":4,"room":false})");
}

TEST(WebViewFailure, TellsTheCausesApartAndRetriesOnlyWhereItCanHelp) {
    // Codes of the form 0x8007xxxx carry a Win32 error in their low 16 bits: 0x0070 is 112, a full
    // disk, and 0x139F is 5023, an invalid state.
    const struct {
        std::uint32_t hresult;
        WebViewFailure failure;
        bool retry;
    } cases[] = {
        {0x80070002u, WebViewFailure::MissingRuntime, false},
        {0x80070005u, WebViewFailure::NoAccess, true},
        {0x80070070u, WebViewFailure::DiskFull, true},
        {0x8007139Fu, WebViewFailure::InUse, false},
        {0x80004004u, WebViewFailure::WindowClosed, false},
        {0x80004005u, WebViewFailure::Other, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hresult);
        EXPECT_EQ(classify_webview_failure(c.hresult), c.failure);
        EXPECT_EQ(worth_retrying(c.failure), c.retry);
    }
}

}  // namespace
}  // namespace rw2::windows
