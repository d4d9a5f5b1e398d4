/*
 * Checks once that the keys are rooted and strictly ascending, then relies on that order for
 * binary search. The table holds only a span, so the entries must outlive it and its copies.
 */
#include "resource_table.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace rw2 {

ResourceTable::ResourceTable(std::span<const ResourceEntry> entries) : entries_(entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].key.starts_with('/')) {
            throw std::invalid_argument("resource key does not start with '/': " +
                                        std::string(entries[i].key));
        }
        // Strict comparison of neighbours also catches duplicates: "/a" followed by "/a" throws.
        if (i > 0 && !(entries[i - 1].key < entries[i].key)) {
            throw std::invalid_argument("resource keys out of order or repeated at: " +
                                        std::string(entries[i].key));
        }
    }
}

std::optional<ResourceEntry> ResourceTable::find(std::string_view key) const {
    const auto it = std::lower_bound(
        entries_.begin(), entries_.end(), key,
        [](const ResourceEntry& entry, std::string_view k) { return entry.key < k; });
    // A miss can land on the next larger key: "/b" among "/a" and "/c" finds "/c".
    if (it == entries_.end() || it->key != key) return std::nullopt;
    return *it;
}

}  // namespace rw2
