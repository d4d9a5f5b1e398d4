// Feeds arbitrary addresses to the request handler over the program's own generated resource
// table, and checks in every build (not with assert) each answer against an oracle of its own:
// the path rules restated plainly here (path of the address, one trailing "/" dropped,
// percent-decoding, segments split on "/" and "\", empty and "." segments dropped, ".." kept as
// text; then the key, as a page, as a folder's page, the start page), and the media type from a
// table of the program's entry kinds. Status, body, media type and every header are compared.
// Nothing of the handler's own path or type code is called.
//
// An address that begins with "@" and a byte names a real entry's key by its index, so every
// entry is reached with anything appended (a query, "/..", a trailing "/").
// The first input byte may damage one entry's stream (cut it short), so the fall-back past a
// stream that does not decode is fuzzed on real streams too. The expected bytes come from
// libbrotli's one-shot decoder, not from the handler's own streaming decode.
#include <brotli/decode.h>
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config.hpp"
#include "embedded.hpp"
#include "request_handler.hpp"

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

bool is_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

bool is_utf8(const std::string& text) {
    iconv_t convert = iconv_open("UTF-8", "UTF-8");
    std::string copy = text, out(text.size(), '\0');
    char* in_pointer = copy.data();
    char* out_pointer = out.data();
    std::size_t in_left = copy.size(), out_left = out.size();
    const bool ok = iconv(convert, &in_pointer, &in_left, &out_pointer, &out_left) !=
                    static_cast<std::size_t>(-1);
    iconv_close(convert);
    return ok && in_left == 0;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// --- the path rules, restated -----------------------------------------------------------

// After "scheme://" and the authority up to the first "/", "?" or "#"; ends before "?" or "#".
std::string path_of(const std::string& address) {
    std::size_t begin = 0;
    const std::size_t scheme = address.find("://");
    if (scheme != std::string::npos) {
        begin = scheme + 3;
        while (begin < address.size() && address[begin] != '/' && address[begin] != '?' &&
               address[begin] != '#') {
            ++begin;
        }
    }
    std::size_t end = begin;
    while (end < address.size() && address[end] != '?' && address[end] != '#') ++end;
    return address.substr(begin, end - begin);
}

int hex(char c) {
    const char* digits = "0123456789abcdef";
    const char* at = std::strchr(digits, std::tolower(static_cast<unsigned char>(c)));
    return c != '\0' && at ? static_cast<int>(at - digits) : -1;
}

std::string decoded(const std::string& path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size() && hex(path[i + 1]) >= 0 &&
            hex(path[i + 2]) >= 0) {
            out += static_cast<char>(hex(path[i + 1]) * 16 + hex(path[i + 2]));
            i += 2;
        } else {
            out += path[i];
        }
    }
    return out;
}

// The key the decoded path names (decoded ASCII only: no key of the table holds anything else).
std::string key_of(const std::string& decoded_path) {
    if (decoded_path.empty()) return "/index.html";
    std::string key, segment;
    for (std::size_t i = 0; i <= decoded_path.size(); ++i) {
        const bool end =
            i == decoded_path.size() || decoded_path[i] == '/' || decoded_path[i] == '\\';
        if (!end) {
            segment += decoded_path[i];
            continue;
        }
        if (!segment.empty() && segment != ".") key += "/" + segment;
        segment.clear();
    }
    return key.empty() ? "/" : key;
}

// --- media types ----------------------------------------------------------------------

std::string type_by_extension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return "application/octet-stream";
    static const std::map<std::string, std::string> table = {{"js", "text/javascript"},
                                                             {"mjs", "text/javascript"},
                                                             {"css", "text/css"},
                                                             {"less", "text/css"},
                                                             {"sass", "text/css"},
                                                             {"styl", "text/css"},
                                                             {"csv", "text/csv"},
                                                             {"html", "text/html"},
                                                             {"ico", "image/vnd.microsoft.icon"},
                                                             {"json", "application/json"},
                                                             {"jsonld", "application/ld+json"},
                                                             {"mp4", "video/mp4"},
                                                             {"rtf", "application/rtf"},
                                                             {"svg", "image/svg+xml"},
                                                             {"txt", "text/plain"},
                                                             {"bin", "application/octet-stream"}};
    const auto found = table.find(lower(path.substr(dot + 1)));
    return found == table.end() ? "text/html" : found->second;
}

// The kinds of entry the program's table holds, and what their bytes reveal: a type of their
// own, or nothing (the requested path's extension decides).
struct Kind {
    std::string_view suffix;
    std::string_view own_type;  // empty: by the path
};
constexpr Kind kKinds[] = {
    {"/index.html", "text/html"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".ico", "image/vnd.microsoft.icon"},
    {".mp3", "audio/mpeg"},
    {".js", ""},
    {".json", ""},
};

const Kind* kind_of(std::string_view key) {
    for (const Kind& kind : kKinds) {
        if (ends_with(key, kind.suffix)) return &kind;
    }
    return nullptr;
}

std::string expected_type(const std::string& key, const std::string& decoded_path) {
    const Kind& kind = *kind_of(key);
    if (kind.suffix == ".mp3") return "audio/mpeg";  // every sound, whatever its bytes
    if (ends_with(lower(decoded_path), ".svg")) return "image/svg+xml";
    return kind.own_type.empty() ? type_by_extension(decoded_path) : std::string(kind.own_type);
}

// --- the table ------------------------------------------------------------------------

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
};

struct Expected {
    int status;
    std::string type;
    std::string body;
};

Expected expected_answer(const FuzzedTable& table, const std::string& address) {
    const std::string raw = path_of(address);
    std::string path = raw;
    if (!path.empty() && path.back() == '/') path.pop_back();
    const std::string decoded_path = decoded(raw);
    // non-ASCII never names an entry: every key is ASCII
    const std::string key = is_ascii(decoded(path)) ? key_of(decoded(path)) : std::string("/?");
    for (const std::string& candidate :
         {key, key + ".html", key + "/index.html", std::string("/index.html")}) {
        if (const std::string* body = table.body_of(candidate)) {
            return {200, expected_type(candidate, decoded_path), *body};
        }
    }
    return {500, "text/plain", "asset not found: " + raw};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const RealTable& table = real_table();
    require(!table.entries.empty(), "the program's table has entries");
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
        const std::string key(table.entries[i].key);
        require(table.bodies[i].has_value(), "every real stream decodes");
        // what the oracle relies on
        require(is_ascii(key) && key_of(key) == key, "every key is ASCII and in normal form");
        require(kind_of(key) != nullptr, "every entry is of a kind the oracle knows");
        require(!ends_with(key, ".html") || (key == "/index.html" && is_utf8(*table.bodies[i])),
                "the only page is the start page, in valid UTF-8");
    }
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
    std::string address(reinterpret_cast<const char*>(data + 2), size - 2);
    // "@" and a byte stand for the origin and the key of an entry of the table, so that every
    // real key, with anything around it, is in reach of the fuzzer whatever its digest
    if (address.size() >= 2 && address[0] == '@') {
        const auto& entry =
            table.entries[static_cast<std::uint8_t>(address[1]) % table.entries.size()];
        address = std::string(rw2::kAppConfig.content_origin) + std::string(entry.key) +
                  address.substr(2);
    }

    const rw2::ResourceTable resources(table.entries);
    const std::string origin(rw2::kAppConfig.content_origin);
    const rw2::Response response = rw2::handle_request(resources, address, origin);
    const Expected expected = expected_answer(table, address);

    require(response.status == expected.status, "the status");
    require(std::string(response.body.begin(), response.body.end()) == expected.body,
            "the body is the named entry's bytes, else the start page, else the error text");
    require(response.content_type == expected.type, "the media type");
    const std::vector<std::pair<std::string, std::string>> headers = {
        {"Access-Control-Allow-Origin", origin}, {"Content-Type", expected.type}};
    require(response.headers == headers, "exactly the origin and media type headers");
    return 0;
}
