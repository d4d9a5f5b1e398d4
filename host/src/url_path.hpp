#pragma once

#include <string>
#include <string_view>

namespace rw2 {

// The path of an address: after "scheme://authority", up to the first "?" or "#".
std::string_view request_path(std::string_view address);

// Decodes %XX escapes into bytes; malformed escapes stay as they are.
std::string percent_decode(std::string_view text);

// Replaces every ill-formed UTF-8 sequence with U+FFFD (one per maximal ill-formed subpart).
std::string sanitize_utf8(std::string_view bytes);

// Normalised table key for a request path: one trailing "/" dropped, percent-decoded,
// split on "/" and "\", empty and "." segments dropped, ".." kept as plain text.
std::string resource_key(std::string_view path);

}  // namespace rw2
