/*
 * Gathers the files below a folder, compresses bytes with Brotli, computes a digest of them and
 * writes text as C++ literals. The functions share no state; listing and compression throw
 * std::runtime_error when they fail.
 */
#include "packer.hpp"

#include <brotli/encode.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace rw2::pack {

std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& raw) {
    std::size_t size = BrotliEncoderMaxCompressedSize(raw.size());
    if (size == 0) size = raw.size() + 1024;  // the bound overflowed: fall back to a generous one
    std::vector<std::uint8_t> out(size);
    // size goes in as the room in out and comes back as the number of bytes written, to which out
    // is then cut.
    if (!BrotliEncoderCompress(11, 22, BROTLI_MODE_GENERIC, raw.size(), raw.data(), &size,
                               out.data())) {
        throw std::runtime_error("Brotli compression failed");
    }
    out.resize(size);
    return out;
}

std::uint64_t digest_of(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a
    for (std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 0x100000001b3ULL;
    }
    return hash ^ bytes.size();
}

std::vector<InputFile> files_below(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    if (!fs::is_directory(folder)) {
        throw std::runtime_error("input folder does not exist: " + folder.string());
    }
    std::vector<InputFile> files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (!item.is_regular_file()) continue;
        files.push_back(
            {"/" + item.path().lexically_relative(folder).generic_string(), item.path()});
    }
    // Directory iteration has no fixed order; sorting makes the result the same on each run.
    std::sort(files.begin(), files.end(),
              [](const InputFile& a, const InputFile& b) { return a.key < b.key; });
    return files;
}

std::string cpp_string_literal(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        // The question mark is escaped too, so that no trigraph can form.
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            // An octal escape ends after three digits at the latest, so a digit that follows in
            // the text is not drawn in: a newline before a 7 becomes \0127.
            std::snprintf(escaped, sizeof escaped, "\\%03o", c);
            out += escaped;
        }
    }
    return out + "\"";
}

}  // namespace rw2::pack
