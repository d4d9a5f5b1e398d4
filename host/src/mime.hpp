#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace rw2 {

// Media type recognised from the leading bytes; nothing for plain text or unknown data.
std::optional<std::string_view> sniff_media_type(std::span<const std::uint8_t> bytes);

// Media type from the text after the last "." of the path.
std::string_view media_type_for_extension(std::string_view path);

// Media type of these bytes requested under this path: SVG by extension, then by signature,
// then by extension.
std::string_view choose_media_type(std::span<const std::uint8_t> bytes, std::string_view path);

}  // namespace rw2
