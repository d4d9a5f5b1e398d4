/*
 * Collects files as streams and hands them out as sorted entries. The returned span looks into
 * entries_, so the MemoryTable must outlive it, and another call to entries() or table() rebuilds
 * what it points to.
 */
#include "memory_table.hpp"

#include <algorithm>

#include "packer.hpp"

namespace rw2::testing {

std::vector<std::uint8_t> compressed(const std::string& content) {
    return pack::compress(std::vector<std::uint8_t>(content.begin(), content.end()));
}

std::string as_text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

MemoryTable& MemoryTable::add(std::string key, std::string content) {
    return add_stream(std::move(key), compressed(content));
}

MemoryTable& MemoryTable::add_stream(std::string key, std::vector<std::uint8_t> stream) {
    files_.emplace_back(std::move(key), std::move(stream));
    return *this;
}

std::span<const ResourceEntry> MemoryTable::entries() {
    // Repeated keys both stay, in the order they were added, so tests can present duplicates.
    std::stable_sort(files_.begin(), files_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    entries_.clear();
    for (const auto& [key, stream] : files_) entries_.push_back({key, stream, 0});
    return entries_;
}

}  // namespace rw2::testing
