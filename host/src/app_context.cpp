/*
 * Assembles the state needed before the window opens from the configuration and two compiled-in
 * tables. The UI table goes straight into the context, while the icon is looked up, decompressed
 * and checked first. Each failed icon step throws, so a returned context holds an icon that passed
 * the header check.
 */
#include "app_context.hpp"

#include <stdexcept>

#include "brotli_stream.hpp"

namespace rw2 {
namespace {

constexpr std::uint32_t kIconSize = 16;

// Does no bounds check: the caller must ensure that offset + 4 does not exceed the size.
std::uint32_t read_be32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
           (std::uint32_t{bytes[offset + 2]} << 8) | std::uint32_t{bytes[offset + 3]};
}

// The PNG signature followed by an IHDR chunk of the expected size.
void check_icon(std::span<const std::uint8_t> png) {
    static constexpr std::uint8_t kHeader[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                               0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // The 16 header bytes plus two 4-byte fields make 24, which keeps the reads at 16 and 20 in
    // range.
    if (png.size() < 24 || !std::equal(std::begin(kHeader), std::end(kHeader), png.begin())) {
        throw std::runtime_error("window icon is not a PNG image");
    }
    if (read_be32(png, 16) != kIconSize || read_be32(png, 20) != kIconSize) {
        throw std::runtime_error("window icon is not 16 x 16 pixels");
    }
}

}  // namespace

AppContext build_app_context(const AppConfig& config, const AppSources& sources) {
    AppContext context;
    // Only the address is kept, so config must outlive the context.
    context.config = &config;
    context.resources = ResourceTable(sources.resources);

    const ResourceTable icons(sources.icons);
    const auto icon = icons.find("/icon_16.png");
    if (!icon) throw std::runtime_error("window icon missing from the program");
    auto png = brotli_decompress(icon->data);
    if (!png) throw std::runtime_error("window icon does not decompress");
    check_icon(*png);
    context.window_icon_png = std::move(*png);
    return context;
}

}  // namespace rw2
