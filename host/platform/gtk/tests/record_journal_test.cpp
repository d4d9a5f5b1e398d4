/*
 * Checks the journal against real files: texts and removals come back through entries(), while
 * unsuitable keys, failed writes and stray files add or change nothing. Each test works in a
 * temporary folder of its own, which the fixture makes and clears away. Where the data must have
 * reached the disk, a second journal object on the same folder does the reading.
 */
#include "../record_journal.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace rw2 {
namespace {

namespace fs = std::filesystem;
using Entries = std::map<std::string, std::optional<std::string>>;

class RecordJournalTest : public ::testing::Test {
   protected:
    RecordJournalTest() {
        char pattern[] = "/tmp/rw2-journal-XXXXXX";
        // mkdtemp fills in the X's in place, so the pattern has to be a writable array.
        root = mkdtemp(pattern);
    }
    ~RecordJournalTest() override {
        // A test may have left the folder read-only, and then its entries could not be deleted.
        fs::permissions(root, fs::perms::owner_all);
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(RecordJournalTest, KeepsTextsByteForByteAndRemovalsAsRemoved) {
    const RecordJournal journal(root / "records");
    const std::string text("{\"name\":\"Ærø \\u0000\"}\n\0x", 24);
    EXPECT_TRUE(journal.keep("rw2_settings", std::string_view(text)));
    EXPECT_TRUE(journal.keep("rw2_highscores", std::string_view("[]")));
    // The empty text must stay distinct from the removal below, which comes back as nullopt.
    EXPECT_TRUE(journal.keep("rw2_highscores", std::string_view("")));
    EXPECT_TRUE(journal.keep("rw2_progress", std::string_view("{}")));
    EXPECT_TRUE(journal.keep("rw2_progress", std::nullopt));
    // Five writes to three keys give three entries: the last write to a key wins, and a removal is
    // an entry too.
    EXPECT_EQ(
        RecordJournal(root / "records").entries(),
        (Entries{{"rw2_settings", text}, {"rw2_highscores", ""}, {"rw2_progress", std::nullopt}}));
    // nothing half-written stays beside the records
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "records"), fs::directory_iterator()), 3);
}

TEST_F(RecordJournalTest, RefusesKeysThatAreNoPlainRecordName) {
    const RecordJournal journal(root);
    for (const char* key :
         {"", "rw2_", "settings", "rw2_../x", "rw2_a/b", "rw2_A", "rw2_a.partial"}) {
        EXPECT_FALSE(journal.keep(key, std::string_view("x"))) << key;
    }
    EXPECT_TRUE(journal.entries().empty());
    EXPECT_FALSE(fs::exists(root.parent_path() / "x"));
}

TEST_F(RecordJournalTest, AWriteThatFailsLeavesTheRecordAsItWas) {
    const RecordJournal journal(root);
    ASSERT_TRUE(journal.keep("rw2_settings", std::string_view("old")));
    fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(root.c_str(), W_OK) == 0) GTEST_SKIP() << "root writes into read-only folders";
    EXPECT_FALSE(journal.keep("rw2_settings", std::string_view("new")));
    EXPECT_EQ(journal.entries(), (Entries{{"rw2_settings", "old"}}));
}

TEST_F(RecordJournalTest, LeavesOutFilesItDidNotWrite) {
    const RecordJournal journal(root);
    std::ofstream(root / "rw2_settings.partial") << "=half";
    std::ofstream(root / "rw2_empty");
    std::ofstream(root / "rw2_foreign") << "no marker";
    EXPECT_TRUE(journal.entries().empty());
    // A folder that does not exist reads as an empty journal, not as an error.
    EXPECT_TRUE(RecordJournal(root / "absent").entries().empty());
}

}  // namespace
}  // namespace rw2
