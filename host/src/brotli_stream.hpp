#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rw2 {

// Decodes one whole Brotli stream into a fresh buffer. Nothing for a corrupt or truncated
// stream, or for bytes left over after its end.
std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> stream);

}  // namespace rw2
