/*
 * Wraps the streaming Brotli decoder in a single call. Input is copied in chunks of up to 4096
 * bytes, and whatever each decoder call writes to a fixed buffer is appended to the result. The
 * loop ends when the decoder reports success or an error, or wants input that no longer exists.
 */
#include "brotli_stream.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <memory>

namespace rw2 {

std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> stream) {
    constexpr std::size_t kChunk = 4096;
    std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
    if (!decoder) return std::nullopt;

    std::vector<std::uint8_t> out;
    // Only a starting guess; the vector grows as the decoded data needs.
    out.reserve(stream.size());
    std::array<std::uint8_t, kChunk> input{};
    std::array<std::uint8_t, kChunk> output{};
    std::size_t consumed = 0;
    std::size_t available_in = 0;
    const std::uint8_t* next_in = input.data();

    for (;;) {
        // Refill only when the last chunk is used up: after a request for more output, unread
        // bytes may remain and next_in must keep its place. A 5000-byte stream goes in as 4096,
        // then 904 bytes.
        if (available_in == 0 && consumed < stream.size()) {
            const std::size_t n = std::min(kChunk, stream.size() - consumed);
            std::copy_n(stream.data() + consumed, n, input.data());
            consumed += n;
            available_in = n;
            next_in = input.data();
        }
        std::size_t available_out = output.size();
        std::uint8_t* next_out = output.data();
        const BrotliDecoderResult result = BrotliDecoderDecompressStream(
            decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        out.insert(out.end(), output.data(), next_out);
        switch (result) {
            case BROTLI_DECODER_RESULT_SUCCESS:
                // Leftover bytes can sit in the current chunk or in the part not yet copied, so
                // both are tested.
                if (available_in != 0 || consumed != stream.size()) return std::nullopt;
                return out;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                break;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
                // An empty stream ends here on the first pass.
                if (consumed == stream.size()) return std::nullopt;  // truncated
                break;
            case BROTLI_DECODER_RESULT_ERROR:
            default:
                return std::nullopt;
        }
    }
}

}  // namespace rw2
