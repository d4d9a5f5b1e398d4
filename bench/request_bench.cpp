// The request handler answering the largest picture of the embedded table, against a bare
// libbrotli decode of the very same stream: what the handler adds on top of decompression.
#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <span>
#include <string>
#include <vector>

#include "config.hpp"
#include "request_handler.hpp"
#include "resource_table.hpp"

namespace rw2::embedded {
std::span<const ResourceEntry> web_resources();
}  // namespace rw2::embedded

namespace {

bool is_picture(std::string_view key) {
    return key.ends_with(".png") || key.ends_with(".jpg") || key.ends_with(".jpeg");
}

const rw2::ResourceEntry& largest_picture() {
    static const rw2::ResourceEntry entry = [] {
        rw2::ResourceEntry best{};
        for (const rw2::ResourceEntry& e : rw2::embedded::web_resources()) {
            if (is_picture(e.key) && e.raw_size > best.raw_size) best = e;
        }
        return best;
    }();
    return entry;
}

void report(benchmark::State& state, const rw2::ResourceEntry& entry) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * entry.raw_size));
    state.SetLabel(std::string(entry.key) + " (" + std::to_string(entry.data.size()) + " -> " +
                   std::to_string(entry.raw_size) + " bytes)");
}

void BM_RequestHandler(benchmark::State& state) {
    const rw2::ResourceTable table(rw2::embedded::web_resources());
    const rw2::ResourceEntry& entry = largest_picture();
    const std::string address =
        std::string(rw2::kAppConfig.content_origin) + std::string(entry.key);
    for (auto _ : state) {
        rw2::Response response =
            rw2::handle_request(table, address, rw2::kAppConfig.content_origin);
        benchmark::DoNotOptimize(response.body.data());
        if (response.body.size() != entry.raw_size) {
            state.SkipWithError("the handler did not answer with the picture");
            break;
        }
    }
    report(state, entry);
}

// One BrotliDecoderDecompress call over the whole stream; marks the run failed when it does not
// decode.
bool decode_whole(const rw2::ResourceEntry& entry, std::vector<uint8_t>& out,
                  benchmark::State& state) {
    size_t size = out.size();
    const BrotliDecoderResult result =
        BrotliDecoderDecompress(entry.data.size(), entry.data.data(), &size, out.data());
    benchmark::DoNotOptimize(out.data());
    if (result == BROTLI_DECODER_RESULT_SUCCESS && size == entry.raw_size) return true;
    state.SkipWithError("the stream did not decode");
    return false;
}

// One-shot decode into a buffer of the known size, allocated once: the decoder alone.
void BM_BareBrotliDecode(benchmark::State& state) {
    const rw2::ResourceEntry& entry = largest_picture();
    std::vector<uint8_t> out(entry.raw_size);
    for (auto _ : state) {
        if (!decode_whole(entry, out, state)) break;
    }
    report(state, entry);
}

// The same, with a fresh output buffer per request, as any handler needs one.
void BM_BareBrotliDecodeFreshBuffer(benchmark::State& state) {
    const rw2::ResourceEntry& entry = largest_picture();
    for (auto _ : state) {
        std::vector<uint8_t> out(entry.raw_size);
        if (!decode_whole(entry, out, state)) break;
    }
    report(state, entry);
}

}  // namespace

BENCHMARK(BM_RequestHandler)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBrotliDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBrotliDecodeFreshBuffer)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
