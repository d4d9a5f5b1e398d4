#pragma once

#include <string>
#include <string_view>

namespace rw2::windows {

// Windows speaks UTF-16, the core UTF-8. Ill-formed input (a lone surrogate, a broken UTF-8
// sequence) becomes U+FFFD instead of failing, so an odd address still gets an answer.
std::u16string utf8_to_utf16(std::string_view text);
std::string utf16_to_utf8(std::u16string_view text);

}  // namespace rw2::windows
