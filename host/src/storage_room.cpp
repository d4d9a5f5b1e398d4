#include "storage_room.hpp"

#include <system_error>

namespace rw2 {

bool storage_has_room(std::uint64_t available, std::uint64_t bytes) {
    return available >= kStorageReserve && (available - kStorageReserve) / 4 >= bytes;
}

bool folder_has_room(const std::filesystem::path& folder, std::uint64_t bytes) {
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(folder, error);
    return error || storage_has_room(space.available, bytes);
}

}  // namespace rw2
