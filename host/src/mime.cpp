/*
 * Picks a media type for a block of bytes and its path. The content is compared with known
 * signatures first, and the extension decides only when none fits, except for .svg paths, where
 * the extension wins. The signature tests run from top to bottom and the first match is returned,
 * so specific formats must stay ahead of the general ones that share their opening bytes. The
 * returned views refer to string literals and stay valid for the whole run.
 */
#include "mime.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace rw2 {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Input too short to hold the magic at that offset is a mismatch, so callers need no length check
// of their own.
bool has_at(Bytes bytes, std::size_t offset, std::string_view magic) {
    if (bytes.size() < offset + magic.size()) return false;
    // Where char is signed, a magic byte such as 0x89 is negative and would never equal the
    // unsigned data byte without the cast.
    return std::equal(magic.begin(), magic.end(), bytes.begin() + offset,
                      [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}

bool starts_with(Bytes bytes, std::string_view magic) {
    return has_at(bytes, 0, magic);
}

char upper(std::uint8_t c) {
    return static_cast<char>(std::toupper(c));
}

// HTML is recognised by a leading tag (after white space), compared without regard to case,
// and followed by a space or ">".
bool looks_like_html(Bytes bytes) {
    static constexpr std::array<std::string_view, 17> kTags = {"<!DOCTYPE HTML",
                                                               "<HTML",
                                                               "<HEAD",
                                                               "<SCRIPT",
                                                               "<IFRAME",
                                                               "<H1",
                                                               "<DIV",
                                                               "<FONT",
                                                               "<TABLE",
                                                               "<A",
                                                               "<STYLE",
                                                               "<TITLE",
                                                               "<B",
                                                               "<BODY",
                                                               "<BR",
                                                               "<P",
                                                               "<!--"};
    std::size_t start = 0;
    while (start < bytes.size() &&
           std::string_view(" \t\n\f\r").find(static_cast<char>(bytes[start])) !=
               std::string_view::npos) {
        ++start;
    }
    // For "\n<html>" start is 1 and "<HTML" has 5 characters, so end is 6, where the ">" completes
    // the match.
    for (std::string_view tag : kTags) {
        const std::size_t end = start + tag.size();
        // The byte after the tag must exist too, so input that stops right after "<html" does not
        // count.
        if (end >= bytes.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < tag.size() && same; ++i)
            same = upper(bytes[start + i]) == tag[i];
        // The closing byte keeps short tags from matching longer ones: "<body>" fails "<B" because
        // an "o" follows, and matches later as "<BODY".
        if (same && (bytes[end] == ' ' || bytes[end] == '>')) return true;
    }
    return false;
}

// An ISO media file opens with a box whose first four bytes are its size, so the type "ftyp"
// stands at offset 4.
bool is_iso_media(Bytes bytes) {
    return has_at(bytes, 4, "ftyp");
}

// The major brand directly follows "ftyp". This is meaningful only after is_iso_media has
// succeeded.
bool has_brand(Bytes bytes, std::string_view brand) {
    return has_at(bytes, 8, brand);
}

}  // namespace

// Signatures containing a NUL need the sv suffix. A plain literal would be cut at the first NUL,
// so "\0\0\1\0" would become empty and match every input.
std::optional<std::string_view> sniff_media_type(Bytes b) {
    using namespace std::string_view_literals;
    // images
    if (starts_with(b, "\x89PNG\r\n\x1A\n"sv)) return "image/png";
    if (starts_with(b, "\xFF\xD8\xFF"sv)) return "image/jpeg";
    if (starts_with(b, "GIF87a") || starts_with(b, "GIF89a")) return "image/gif";
    // RIFF is a shared container: four bytes of size follow the tag, and the form type at offset 8
    // tells WebP, WAVE and AVI apart.
    if (starts_with(b, "RIFF") && has_at(b, 8, "WEBP")) return "image/webp";
    // Two letters alone would match ordinary text, so the four reserved zero bytes at offset 6 are
    // required as well.
    if (starts_with(b, "BM") && has_at(b, 6, "\0\0\0\0"sv)) return "image/bmp";
    if (starts_with(b, "II*\0"sv) || starts_with(b, "MM\0*"sv)) return "image/tiff";
    if (starts_with(b, "\0\0\1\0"sv)) return "image/vnd.microsoft.icon";
    // Must come before the general MP4 test, which accepts every "ftyp" file.
    if (is_iso_media(b) && (has_brand(b, "avif") || has_brand(b, "avis"))) return "image/avif";
    // audio
    if (starts_with(b, "ID3") || starts_with(b, "\xFF\xFB"sv)) return "audio/mpeg";
    if (starts_with(b, "OggS")) return "audio/ogg";
    if (starts_with(b, "fLaC")) return "audio/x-flac";
    if (starts_with(b, "RIFF") && has_at(b, 8, "WAVE")) return "audio/x-wav";
    if (starts_with(b, "MThd")) return "audio/midi";
    if (is_iso_media(b) && has_brand(b, "M4A ")) return "audio/m4a";
    // video
    if (is_iso_media(b) && has_brand(b, "qt  ")) return "video/quicktime";
    // Catches each ISO media file whose brand was not picked out above, so new brands have to be
    // tested before this line.
    if (is_iso_media(b)) return "video/mp4";
    // These four bytes mark any EBML document, so other Matroska files are reported as WebM too.
    if (starts_with(b, "\x1A\x45\xDF\xA3"sv)) return "video/webm";
    if (starts_with(b, "RIFF") && has_at(b, 8, "AVI ")) return "video/x-msvideo";
    if (starts_with(b, "FLV\x01"sv)) return "video/x-flv";
    // archives and binaries
    if (starts_with(b, "PK\x03\x04"sv)) return "application/zip";
    if (starts_with(b, "\x1F\x8B"sv)) return "application/gzip";
    if (starts_with(b, "7z\xBC\xAF\x27\x1C"sv)) return "application/x-7z-compressed";
    if (starts_with(b, "Rar!\x1A\x07"sv)) return "application/vnd.rar";
    if (starts_with(b, "BZh")) return "application/x-bzip2";
    // The literal is split because a hex escape takes every hex digit that follows: "\xFD7" would
    // be read as one escape.
    if (starts_with(b,
                    "\xFD"
                    "7zXZ\0"sv))
        return "application/x-xz";
    if (starts_with(b, "\x28\xB5\x2F\xFD"sv)) return "application/zstd";
    // The tar magic sits inside the first header block, so at least 262 bytes are needed for a
    // match.
    if (has_at(b, 257, "ustar")) return "application/x-tar";
    if (starts_with(b, "\0asm"sv)) return "application/wasm";
    // documents and fonts
    if (starts_with(b, "%PDF-")) return "application/pdf";
    if (starts_with(b, "{\\rtf")) return "application/rtf";
    if (starts_with(b, "wOFF")) return "font/woff";
    if (starts_with(b, "wOF2")) return "font/woff2";
    if (starts_with(b, "\0\1\0\0\0"sv)) return "font/ttf";
    if (starts_with(b, "OTTO")) return "font/otf";
    // text
    if (looks_like_html(b)) return "text/html";
    if (starts_with(b, "<?xml")) return "text/xml";
    if (starts_with(b, "#!")) return "text/x-shellscript";
    // Plain text, scripts and style sheets usually have no signature and end up here, leaving the
    // choice to the extension.
    return std::nullopt;
}

// Takes the text after the last dot in lower case, so "/app.min.JS" gives "js" and
// text/javascript. A path without a dot is treated as binary data, whereas an extension not listed
// below becomes text/html.
std::string_view media_type_for_extension(std::string_view path) {
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos) return "application/octet-stream";
    std::string ext(path.substr(dot + 1));
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "js" || ext == "mjs") return "text/javascript";
    if (ext == "css" || ext == "less" || ext == "sass" || ext == "styl") return "text/css";
    if (ext == "csv") return "text/csv";
    if (ext == "html") return "text/html";
    if (ext == "ico") return "image/vnd.microsoft.icon";
    if (ext == "json") return "application/json";
    if (ext == "jsonld") return "application/ld+json";
    if (ext == "mp4") return "video/mp4";
    if (ext == "rtf") return "application/rtf";
    if (ext == "svg") return "image/svg+xml";
    if (ext == "txt") return "text/plain";
    if (ext == "bin") return "application/octet-stream";
    return "text/html";
}

// Only the path's characters are lowered in ends_with, so the suffix passed in must already be
// lower case. Comparing from the back makes "/LOGO.SVG" match ".svg".
std::string_view choose_media_type(Bytes bytes, std::string_view path) {
    const auto ends_with = [&](std::string_view suffix) {
        if (path.size() < suffix.size()) return false;
        return std::equal(suffix.rbegin(), suffix.rend(), path.rbegin(), [](char s, char p) {
            return s == std::tolower(static_cast<unsigned char>(p));
        });
    };
    // SVG is text and often starts with "<?xml", which sniffing would report as text/xml, so its
    // extension is honoured before the content is examined.
    if (ends_with(".svg")) return media_type_for_extension(path);
    if (const auto sniffed = sniff_media_type(bytes)) return *sniffed;
    return media_type_for_extension(path);
}

}  // namespace rw2
