// Feeds arbitrary addresses to the request handler over the program's own generated resource
// table, and checks in every build (not with assert) the property every answer must have:
//
//   the body is exactly the bytes of the table entry that the address names (the key itself,
//   as a page, or as a folder's page, in that order), or else exactly the start page; only a
//   table without a usable start page answers "not found" (status 500).
//
// The first input byte may damage one entry's stream (cut it short), so the fall-back past a
// stream that does not decode is fuzzed on real streams too. The expected bytes come from
// libbrotli's one-shot decoder, not from the handler's own streaming decode.
#include <brotli/decode.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "config.hpp"
#include "embedded.hpp"
#include "request_handler.hpp"
#include "url_path.hpp"

namespace {

using rw2::ResourceEntry;

void require(bool condition, const char* property) {
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

std::optional<std::string> decode_once(std::span<const std::uint8_t> stream, std::size_t raw_size) {
    std::string out(raw_size, '\0');
    std::size_t size = out.size();
    const auto result = BrotliDecoderDecompress(stream.size(), stream.data(), &size,
                                                reinterpret_cast<std::uint8_t*>(out.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS || size != raw_size) return std::nullopt;
    return out;
}

bool has_dot_dot_segment(const std::string& key) {
    return ("/" + key + "/").find("/../") != std::string::npos;
}

// The program's table with each entry's decoded bytes, decoded once.
struct RealTable {
    std::vector<ResourceEntry> entries;
    std::vector<std::optional<std::string>> bodies;

    RealTable() {
        for (const ResourceEntry& e : rw2::embedded::web_resources()) {
            entries.push_back(e);
            bodies.push_back(decode_once(e.data, e.raw_size));
        }
    }
};

const RealTable& real_table() {
    static const RealTable table;
    return table;
}

// The real table, with at most one entry's stream cut short so that it no longer decodes.
struct FuzzedTable {
    std::vector<ResourceEntry> entries = real_table().entries;
    std::optional<std::size_t> cut_entry;

    // A Brotli stream cut short never decodes: its last meta-block is missing.
    void cut(std::size_t index, std::size_t keep) {
        ResourceEntry& e = entries[index];
        e.data = e.data.first(std::min(keep, e.data.size() - 1));
        cut_entry = index;
    }

    const std::string* body_of(const std::string& key) const {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].key != key || i == cut_entry) continue;
            const auto& body = real_table().bodies[i];
            return body ? &*body : nullptr;
        }
        return nullptr;
    }

    // The answer the address must get: the first candidate that exists and decodes.
    std::optional<std::string> expected(const std::string& key) const {
        for (const std::string& candidate :
             {key, key + ".html", key + "/index.html", std::string("/index.html")}) {
            if (const std::string* body = body_of(candidate)) {
                return candidate.ends_with(".html") ? rw2::sanitize_utf8(*body) : *body;
            }
        }
        return std::nullopt;
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const RealTable& table = real_table();
    require(!table.entries.empty(), "the program's table has entries");
    for (const auto& body : table.bodies) require(body.has_value(), "every real stream decodes");
    require(FuzzedTable().body_of("/index.html") != nullptr, "the table has a start page");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    FuzzedTable table;
    // byte 0: 0 leaves the table whole, else cuts entry (byte 0 - 1) to byte 1 × 256 bytes
    if (data[0] != 0) {
        const std::size_t index = (data[0] - 1u) % table.entries.size();
        table.cut(index, std::size_t{data[1]} * 256);
    }
    const std::string address(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string key = rw2::resource_key(rw2::request_path(address));
    require(key.starts_with('/'), "a key starts with /");
    require(key == "/" || (!key.ends_with('/') && key.find("//") == std::string::npos &&
                           key.find("/./") == std::string::npos && !key.ends_with("/.")),
            "a key has no empty or . segments");
    require(rw2::sanitize_utf8(key) == key, "a key is valid UTF-8");

    const rw2::ResourceTable resources(table.entries);
    const std::string_view origin = rw2::kAppConfig.content_origin;
    const rw2::Response response = rw2::handle_request(resources, address, origin);
    require(!response.headers.empty() && response.headers.front().second == origin,
            "every answer allows the content origin");
    const std::string body(response.body.begin(), response.body.end());
    const std::optional<std::string> expected = table.expected(key);
    if (!expected) {
        require(response.status == 500 && body.starts_with("asset not found: "),
                "only a table without a usable start page answers not found");
        return 0;
    }
    require(response.status == 200 && !response.content_type.empty(), "found answers are 200");
    require(body == *expected, "the body is exactly the named entry's bytes or the start page");
    if (has_dot_dot_segment(key)) {
        // no key of the table holds "..": such a path is never resolved to another file
        require(body == *table.expected("/index.html"), "a .. path gets the start page");
    }
    return 0;
}
