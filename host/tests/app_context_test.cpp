/*
 * Checks that build_app_context delivers the configuration, the resources and the window icon from
 * good tables, and throws on each kind of unusable table. Both tests fill MemoryTable objects and
 * use png_header to make an icon of a chosen size.
 */
#include "app_context.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "memory_table.hpp"

namespace rw2 {
namespace {

using testing::MemoryTable;

// Only the start of a PNG: signature, IHDR length and name, then width and height as four
// big-endian bytes each, so one byte reaches up to 255. No checksum or pixels follow. The s suffix
// keeps the zero bytes, at which a plain literal would end.
std::string png_header(std::uint8_t width, std::uint8_t height) {
    using namespace std::string_literals;
    return "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0"s + static_cast<char>(width) + "\0\0\0"s +
           static_cast<char>(height) + "\x08\x06\0\0\0"s;
}

TEST(AppContext, CarriesConfigurationTableAndWindowIcon) {
    MemoryTable resources, icons;
    resources.add("/index.html", "<html></html>").add("/favicon.ico", "ico");
    icons.add("/icon_16.png", png_header(16, 16));
    const AppContext context = build_app_context(
        kAppConfig, {.resources = resources.table().entries(), .icons = icons.table().entries()});
    EXPECT_EQ(context.config->main_window.title, "Rabenwort 2 \xE2\x80\x93 Nebelfjord");
    EXPECT_TRUE(context.resources.find("/favicon.ico"));
    EXPECT_EQ(testing::as_text(context.window_icon_png), png_header(16, 16));
}

TEST(AppContext, RefusesUnusableEmbeddedData) {
    struct Case {
        const char* name;
        std::function<void(MemoryTable&, MemoryTable&)> fill;
    };
    const Case cases[] = {
        {"no icon", [](MemoryTable&, MemoryTable&) {}},
        {"icon of the wrong size",
         [](MemoryTable&, MemoryTable& i) { i.add("/icon_16.png", png_header(32, 32)); }},
        {"icon that is no PNG",
         [](MemoryTable&, MemoryTable& i) { i.add("/icon_16.png", "GIF89a"); }},
        {"icon stream corrupt",
         [](MemoryTable&, MemoryTable& i) {
             // Stored without compression, so the decoder meets exactly these bytes.
             i.add_stream("/icon_16.png", {1, 2, 3});
         }},
        {"key outside the root",
         [](MemoryTable& r, MemoryTable& i) {
             // The key cases bring a valid icon, so that a missing one cannot be what throws.
             r.add("index.html", "x");
             i.add("/icon_16.png", png_header(16, 16));
         }},
        {"repeated key",
         [](MemoryTable& r, MemoryTable& i) {
             r.add("/a", "x").add("/a", "y");
             i.add("/icon_16.png", png_header(16, 16));
         }},
    };
    for (const auto& c : cases) {
        MemoryTable resources, icons;
        c.fill(resources, icons);
        // The entries go in unvalidated, so a bad key first meets a check inside
        // build_app_context.
        EXPECT_ANY_THROW(build_app_context(
            kAppConfig, {.resources = resources.entries(), .icons = icons.entries()}))
            << c.name;
    }
}

}  // namespace
}  // namespace rw2
