#pragma once

#include <string_view>

namespace rw2 {

// A release number "major.minor.patch"; the build passes it in from package.json.
struct Version {
    std::string_view text;
    int major = 0;
    int minor = 0;
    int patch = 0;
};

// Reading a malformed number is a compile error, since it only ever runs on a constant.
consteval Version parse_version(std::string_view text) {
    Version version{.text = text};
    int* parts[] = {&version.major, &version.minor, &version.patch};
    std::size_t part = 0;
    bool digits = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            *parts[part] = *parts[part] * 10 + (c - '0');
            digits = true;
        } else if (c == '.' && digits && part < 2) {
            ++part;
            digits = false;
        } else {
            throw "version is not major.minor.patch";
        }
    }
    if (part != 2 || !digits) throw "version is not major.minor.patch";
    return version;
}

}  // namespace rw2
