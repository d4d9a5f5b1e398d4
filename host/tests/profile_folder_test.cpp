/*
 * Tries out preparing a profile folder, copying it for reading and clearing away old copies, on
 * real folders below a temporary root. prepare_profile_folder returns nothing on success and a
 * reason on failure, while copy_profile_for_reading returns a path on success and nothing on
 * failure. A copy keeps the profile's folder name and lies inside a folder named after its owner,
 * which is what the later cleanup goes by.
 */
#include "profile_folder.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace rw2 {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty root. The process id keeps test programs that run at the same time
// apart; tests within one process use the same path one after another.
class ProfileFolder : public ::testing::Test {
   protected:
    ProfileFolder()
        : root(fs::temp_directory_path() / ("rw2-profile-" + std::to_string(getpid()))) {
        // Clears what an interrupted run with the same process id may have left; a missing folder
        // is no error here.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~ProfileFolder() override {
        // Deleting entries needs write permission on the folder that holds them, so the rights
        // come back first. This covers the root alone, not the folders below it.
        fs::permissions(root, fs::perms::owner_all);
        fs::remove_all(root);
    }
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // next step looks at it.
    void make_file(const fs::path& path) { std::ofstream(path) << "x"; }

    fs::path root;
};

TEST_F(ProfileFolder, CreatesAMissingFolderWithItsParentsAndLeavesNothingBehind) {
    const fs::path profile = root / "data" / "share" / "com.nebelfjord.rabenwort2";
    EXPECT_EQ(prepare_profile_folder(profile), std::nullopt);
    EXPECT_TRUE(fs::is_directory(profile));
    EXPECT_TRUE(fs::is_empty(profile));
    EXPECT_EQ(prepare_profile_folder(profile), std::nullopt);  // and takes it as it is next time
}

TEST_F(ProfileFolder, NamesWhyAFolderCannotHoldTheProfile) {
    // In the second case blocker and profile are the same path; in the third the blocker lies two
    // levels above the profile, so the missing folder between them cannot be created either.
    const struct {
        const char* name;
        fs::path blocker;  // made a regular file
        fs::path profile;
    } cases[] = {
        {"the data folder is a file", root / "data", root / "data" / "profile"},
        {"the profile itself is a file", root / "profile", root / "profile"},
        {"a file further up", root / "home", root / "home" / "share" / "profile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_file(c.blocker);
        const auto reason = prepare_profile_folder(c.profile);
        // Stops the test here, since the next line reads the value.
        ASSERT_TRUE(reason.has_value());
        EXPECT_FALSE(reason->empty());
        fs::remove(c.blocker);
    }
}

TEST_F(ProfileFolder, ReportsAFolderThatCannotBeWritten) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows grants writing by access lists, which permission bits do not set";
#else
    if (geteuid() == 0) GTEST_SKIP() << "root writes in any folder; the desktop test covers this";
#endif
    const fs::path profile = root / "profile";
    fs::create_directory(profile);
    // Without the write bit the folder can still be entered and listed, so only an attempt to
    // write reveals the problem.
    fs::permissions(profile, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(prepare_profile_folder(profile), "Permission denied");
    fs::permissions(profile, fs::perms::owner_all);
}

TEST_F(ProfileFolder, ACopyForReadingHoldsWhatIsStoredUnderTheSameNameAndGoesAgain) {
    const fs::path profile = root / "com.nebelfjord.rabenwort2";
    fs::create_directories(profile / "localstorage");
    std::ofstream(profile / "localstorage" / "origin.sqlite3") << "records";
    const fs::path scratch = root / "scratch";
    fs::create_directory(scratch);

    const auto copy = copy_profile_for_reading(profile, scratch);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->filename(), profile.filename());  // the web view's cache folder follows it
    {
        // closed before the copy goes: Windows cannot remove a file that is still open
        std::ifstream stored(*copy / "localstorage" / "origin.sqlite3");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), "records");
    }
    // The call is given the inner folder, yet the folder around it must go as well, or scratch
    // would not be empty.
    remove_profile_copy(*copy);
    EXPECT_TRUE(fs::is_empty(scratch));

    EXPECT_EQ(copy_profile_for_reading(root / "missing", scratch), std::nullopt);
    EXPECT_EQ(copy_profile_for_reading(profile, root / "no-scratch"), std::nullopt);
}

// A run killed before it removed its copy leaves it behind; a later start removes the copies of
// owners that have ended and nothing else.
TEST_F(ProfileFolder, StaleCopiesOfEndedRunsGoAndEverythingElseStays) {
    const fs::path profile = root / "com.nebelfjord.rabenwort2";
    fs::create_directories(profile);
    const fs::path scratch = root / "scratch";
    fs::create_directory(scratch);
    const auto running = copy_profile_for_reading(profile, scratch);
    ASSERT_TRUE(running.has_value());
    // The first two names belong to the ended owner 4242 and must go. The others stay: 4343 still
    // runs, "x" is no number, one name lacks its second number, one has an extra dash before the
    // owner, and one has another prefix.
    for (const char* name : {"rw2-profile-copy-4242-17", "rw2-profile-copy-4242-18",
                             "rw2-profile-copy-4343-1", "rw2-profile-copy-x-1",
                             "rw2-profile-copy-4242", "rw2-profile-copy--4242-1", "other-4242-1"}) {
        fs::create_directories(scratch / name / profile.filename());
    }
    std::ofstream(scratch / "rw2-profile-copy-4242-19") << "a file, not a copy";

    std::set<long> asked;
    remove_stale_profile_copies(scratch, [&](long owner) {
        asked.insert(owner);
        return owner != 4242;  // 4242 has ended; 4343 and this process run
    });
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(scratch))
        left.insert(entry.path().filename().string());
    // The copy's path names the inner folder; what lies directly in scratch is its parent.
    EXPECT_EQ(left, (std::set<std::string>{running->parent_path().filename().string(),
                                           "rw2-profile-copy-4343-1", "rw2-profile-copy-x-1",
                                           "rw2-profile-copy-4242", "rw2-profile-copy--4242-1",
                                           "other-4242-1", "rw2-profile-copy-4242-19"}));
    // Shows that the 4343 folder stayed because its owner was asked about and runs, not because
    // its name went unrecognised.
    EXPECT_TRUE(asked.contains(4343));
    remove_stale_profile_copies(root / "missing",
                                [](long) { return false; });  // no scratch: nothing
}

}  // namespace
}  // namespace rw2
