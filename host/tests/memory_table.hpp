#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "resource_table.hpp"

namespace rw2::testing {

// A resource table built in memory; streams are Brotli-compressed unless given raw.
class MemoryTable {
   public:
    MemoryTable& add(std::string key, std::string content);
    MemoryTable& add_stream(std::string key, std::vector<std::uint8_t> stream);
    // Sorted entries, not validated.
    std::span<const ResourceEntry> entries();
    ResourceTable table() { return ResourceTable(entries()); }

   private:
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files_;
    std::vector<ResourceEntry> entries_;
};

std::vector<std::uint8_t> compressed(const std::string& content);
std::string as_text(const std::vector<std::uint8_t>& bytes);

}  // namespace rw2::testing
