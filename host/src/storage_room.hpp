#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace rw2 {

// The web view does not report a write to the page's storage that its disk refused: the write
// seems to succeed and is gone after a restart. So the page asks before each write whether the
// profile's file system has room for it, with a reserve for the storage's own bookkeeping.
inline constexpr std::uint64_t kStorageReserve = 512 * 1024;

// Whether `available` bytes take a write of `bytes` (about four times its size on disk, with
// journal and index) and still leave the reserve.
bool storage_has_room(std::uint64_t available, std::uint64_t bytes);

// The number of bytes the page asked about (`asked`, nothing when its question carried no
// number), rounded up; nothing for a question that names no size (NaN, negative). Such a
// question gets "no room": the page writes only what was answered yes.
std::optional<std::uint64_t> asked_bytes(std::optional<double> asked);

// The same for the file system that holds `folder`; true when its free space cannot be learnt.
bool folder_has_room(const std::filesystem::path& folder, std::uint64_t bytes);

}  // namespace rw2
