#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rw2::pack {

struct InputFile {
    std::string key;  // "/" + path below the input folder, with "/" separators
    std::filesystem::path path;
};

struct PackedFile {
    std::string key;
    std::uint64_t digest = 0;  // of the raw bytes, to reuse earlier compression
    std::size_t raw_size = 0;
    std::vector<std::uint8_t> compressed;
};

// Brotli at quality 11 with a 22-bit window.
std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& raw);

std::uint64_t digest_of(const std::vector<std::uint8_t>& bytes);

// Every regular file below `folder`, sorted by key.
std::vector<InputFile> files_below(const std::filesystem::path& folder);

// A C++ string literal that reproduces `text` byte for byte.
std::string cpp_string_literal(const std::string& text);

}  // namespace rw2::pack
