/*
 * Feeds brotli_decompress with streams from pack::compress and expects the original bytes back, or
 * no value when the stream is empty, cut short or altered.
 */
#include "brotli_stream.hpp"

#include <gtest/gtest.h>

#include <random>

#include "packer.hpp"

namespace rw2 {
namespace {

std::vector<std::uint8_t> random_bytes(std::size_t size) {
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

TEST(BrotliDecompress, RoundTripsAcrossManyWorkingBuffers) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096},
                                   std::size_t{4097}, std::size_t{300000}}) {
        const auto raw = random_bytes(size);
        EXPECT_EQ(brotli_decompress(pack::compress(raw)), raw) << size;
    }
    // highly compressible: the output outgrows the compressed length many times over
    const std::vector<std::uint8_t> zeros(2'000'000, 0);
    EXPECT_EQ(brotli_decompress(pack::compress(zeros)), zeros);
}

TEST(BrotliDecompress, RefusesBrokenStreams) {
    const auto stream = pack::compress(random_bytes(20000));
    EXPECT_FALSE(brotli_decompress({}));
    EXPECT_FALSE(brotli_decompress(std::span(stream).first(stream.size() - 1)));
    auto flipped = stream;
    // Brotli has no checksum, so a changed byte in the middle alone could still decode to other
    // data; the first byte damages the stream's header too.
    flipped[0] ^= 0xFF;
    flipped[flipped.size() / 2] ^= 0xFF;
    EXPECT_FALSE(brotli_decompress(flipped));
}

}  // namespace
}  // namespace rw2
