#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace rw2 {

// One embedded file: its key ("/" + path) and its bytes as one Brotli stream.
struct ResourceEntry {
    std::string_view key;
    std::span<const std::uint8_t> data;
    std::size_t raw_size;
};

// Read-only map from key text to entry; entries are sorted by key, keys are unique.
class ResourceTable {
   public:
    ResourceTable() = default;
    // Throws std::invalid_argument when the entries are unsorted, repeated or not rooted at "/".
    explicit ResourceTable(std::span<const ResourceEntry> entries);

    std::optional<ResourceEntry> find(std::string_view key) const;
    std::span<const ResourceEntry> entries() const { return entries_; }

   private:
    std::span<const ResourceEntry> entries_;
};

}  // namespace rw2
