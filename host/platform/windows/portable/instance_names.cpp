/*
 * Derives a mutex name and a pipe name that share one id: the program, a dash and a 64-bit hash of
 * the normalised folder path as hex.
 */
#include "instance_names.hpp"

#include <cstdint>

namespace rw2::windows {

InstanceNames instance_names(std::u16string_view program, std::u16string_view profile_folder) {
    while (!profile_folder.empty() &&
           (profile_folder.back() == u'\\' || profile_folder.back() == u'/')) {
        profile_folder.remove_suffix(1);
    }
    // FNV-1a over the folder's UTF-16 units: kernel object names cannot hold a "\".
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (char16_t c : profile_folder) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c == u'/') c = u'\\';
        for (int shift : {0, 8}) {
            hash ^= (c >> shift) & 0xFF;
            hash *= 0x100000001b3ull;
        }
    }
    std::u16string id(program);
    id += u'-';
    // Highest digit first with leading zeros kept, so the hash always takes 16 characters.
    for (int shift = 60; shift >= 0; shift -= 4) id += u"0123456789abcdef"[(hash >> shift) & 0xF];
    return {.mutex = u"Local\\" + id, .pipe = u"\\\\.\\pipe\\" + id};
}

}  // namespace rw2::windows
