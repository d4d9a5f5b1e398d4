#include "request_handler.hpp"

#include <array>

#include "brotli_stream.hpp"
#include "mime.hpp"
#include "url_path.hpp"

namespace rw2 {
namespace {

struct Found {
    std::string key;
    std::vector<std::uint8_t> bytes;
};

// The key itself, then as a page, then as a folder's page, then the start page.
// A stream that does not decode counts as not found.
std::optional<Found> find_with_fallbacks(const ResourceTable& table, const std::string& key) {
    const std::array<std::string, 4> candidates = {key, key + ".html", key + "/index.html",
                                                   "/index.html"};
    for (const std::string& candidate : candidates) {
        const auto entry = table.find(candidate);
        if (!entry) continue;
        if (auto bytes = brotli_decompress(entry->data)) return Found{candidate, std::move(*bytes)};
    }
    return std::nullopt;
}

}  // namespace

Response handle_request(const ResourceTable& table, std::string_view address,
                        std::string_view content_origin) {
    const std::string_view raw_path = request_path(address);
    Response response;
    response.headers.emplace_back("Access-Control-Allow-Origin", std::string(content_origin));

    auto found = find_with_fallbacks(table, resource_key(raw_path));
    if (!found) {
        const std::string message = "asset not found: " + std::string(raw_path);
        response.status = 500;
        response.content_type = "text/plain";
        response.body.assign(message.begin(), message.end());
    } else {
        if (found->key.ends_with(".html")) {
            const std::string text = sanitize_utf8(std::string_view(
                reinterpret_cast<const char*>(found->bytes.data()), found->bytes.size()));
            found->bytes.assign(text.begin(), text.end());
        }
        const std::string path = sanitize_utf8(percent_decode(raw_path));
        // Every sound is MPEG audio, also the MPEG-2 files that no signature reveals.
        response.content_type = found->key.ends_with(".mp3")
                                    ? "audio/mpeg"
                                    : std::string(choose_media_type(found->bytes, path));
        response.body = std::move(found->bytes);
    }
    response.headers.emplace_back("Content-Type", response.content_type);
    return response;
}

}  // namespace rw2
