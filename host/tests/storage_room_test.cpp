/*
 * Checks the rule for free disk space before a write, from the bare arithmetic through the size
 * asked for as a number to the real temporary folder. The first two tests are tables of limits;
 * the last depends on the machine's disk.
 */
#include "storage_room.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>

namespace rw2 {
namespace {

TEST(StorageRoom, AWriteNeedsFourTimesItsSizeBeyondTheReserve) {
    // Four times kMax wraps round to 2^64 - 4 in 64 bits, which would seem to fit into kMax.
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    const struct {
        std::uint64_t available, bytes;
        bool room;
    } cases[] = {
        {0, 0, false},  // a full disk takes not even a removal
        {kStorageReserve - 1, 0, false},
        {kStorageReserve, 0, true},
        {kStorageReserve + 4000, 1000, true},
        {kStorageReserve + 3999, 1000, false},
        {kMax, kMax, false},  // no overflow into a yes
        {kMax, 1 << 20, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(storage_has_room(c.available, c.bytes), c.room)
            << c.available << " available, " << c.bytes << " asked";
    }
}

// A fraction is rounded up, 0.25 to 1, and huge sizes are cut to 10^15, which leaves room to
// multiply by four.
TEST(StorageRoom, AQuestionThatNamesNoSizeGetsNoRoom) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        std::optional<double> asked;
        std::optional<std::uint64_t> bytes;
    } cases[] = {
        {std::nullopt, std::nullopt},  // a text, an object, nothing
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {-1, std::nullopt},
        {-kInf, std::nullopt},
        {0, 0},
        {0.25, 1},
        {1000, 1000},
        {kInf, 1'000'000'000'000'000},
        {1e300, 1'000'000'000'000'000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(asked_bytes(c.asked), c.bytes) << (c.asked ? *c.asked : -0.0);
    }
}

TEST(StorageRoom, AsksTheFileSystemOfTheFolder) {
    const auto folder = std::filesystem::temp_directory_path();
    EXPECT_TRUE(folder_has_room(folder, 10));
    EXPECT_FALSE(folder_has_room(folder, std::uint64_t{1} << 62));  // more than any disk here
}

}  // namespace
}  // namespace rw2
