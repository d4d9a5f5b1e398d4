/*
 * Turns a request address into a table key: request_path cuts out the path, and resource_key
 * decodes its escapes, repairs the UTF-8 and rebuilds the segments. Decoding comes before
 * splitting, so "%2F" separates segments just as "/" does, and repairing comes after decoding, so
 * the key is well-formed UTF-8. request_path returns a view into the caller's text, which must
 * outlive it.
 */
#include "url_path.hpp"

#include <cstdint>
#include <optional>

namespace rw2 {
namespace {

std::optional<int> hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at bytes[i], or of its maximal ill-formed
// subpart as a negative number.
int utf8_sequence(std::string_view bytes, std::size_t i) {
    // Plain char may be signed, which would make every comparison with 0x80 and above fail.
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(bytes[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80) return 1;
    int length = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // A smaller second byte would spell a character that fits in a shorter sequence.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return -1;
    }
    for (int k = 1; k < length; ++k) {
        if (i + k >= bytes.size()) return -k;
        const std::uint8_t b = byte(i + k);
        const bool ok = k == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
        // The offending byte is not counted, so it is read again as a possible start: E2 82 41
        // gives -2, one replacement and then "A".
        if (!ok) return -k;
    }
    return length;
}

}  // namespace

std::string_view request_path(std::string_view address) {
    std::string_view rest = address;
    if (const auto scheme_end = rest.find("://"); scheme_end != std::string_view::npos) {
        rest.remove_prefix(scheme_end + 3);
        const auto path_start = rest.find_first_of("/?#");
        rest.remove_prefix(path_start == std::string_view::npos ? rest.size() : path_start);
    }
    return rest.substr(0, rest.find_first_of("?#"));
}

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const auto high = hex_value(text[i + 1]);
            const auto low = hex_value(text[i + 2]);
            if (high && low) {
                out.push_back(static_cast<char>(*high * 16 + *low));
                // With the loop's own step this passes the whole escape. Decoded bytes are not
                // read again: "%2541" becomes "%41", not "A".
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string sanitize_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const int length = utf8_sequence(bytes, i);
        if (length > 0) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            out.append(kReplacement);
            i += -length;
        }
    }
    return out;
}

std::string resource_key(std::string_view path) {
    // "/" is empty after this and names the start page, while "//" leaves one slash, has no
    // segments and ends as the key "/".
    if (!path.empty() && path.back() == '/') path.remove_suffix(1);
    const std::string decoded = sanitize_utf8(percent_decode(path));
    if (decoded.empty()) return "/index.html";

    std::string key;
    std::string_view rest = decoded;
    while (!rest.empty()) {
        const auto end = rest.find_first_of("/\\");
        const std::string_view segment = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (segment.empty() || segment == ".") continue;
        key += '/';
        key += segment;
    }
    return key.empty() ? "/" : key;
}

}  // namespace rw2
