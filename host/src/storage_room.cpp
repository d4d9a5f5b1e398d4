/*
 * Turns the page's question into a byte count and holds that count against the free space of a
 * folder's file system.
 */
#include "storage_room.hpp"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace rw2 {

bool storage_has_room(std::uint64_t available, std::uint64_t bytes) {
    // Testing the reserve first keeps the unsigned subtraction from wrapping; dividing the rest by
    // four, not multiplying `bytes`, keeps a huge request from overflowing.
    return available >= kStorageReserve && (available - kStorageReserve) / 4 >= bytes;
}

std::optional<std::uint64_t> asked_bytes(std::optional<double> asked) {
    // no disk holds this much; larger numbers (and infinity) are kept from overflowing
    constexpr double kLargest = 1e15;
    if (!asked || !(*asked >= 0)) return std::nullopt;
    return static_cast<std::uint64_t>(std::ceil(std::min(*asked, kLargest)));
}

bool folder_has_room(const std::filesystem::path& folder, std::uint64_t bytes) {
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(folder, error);
    return error || storage_has_room(space.available, bytes);
}

}  // namespace rw2
