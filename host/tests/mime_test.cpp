/*
 * Checks how a media type is found from the leading bytes, from the extension and from both
 * together. The first two tests walk through tables of inputs and expected types; the last one
 * shows which source wins when they disagree.
 */
#include "mime.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rw2 {
namespace {

std::vector<std::uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// The content is a std::string because many signatures contain zero bytes.
struct SniffCase {
    std::string bytes;
    std::string type;  // empty: not recognised
};

TEST(SniffMediaType, RecognisesLeadingSignatures) {
    using namespace std::string_literals;
    // Literals with zero bytes carry the s suffix, without which they would end at the first zero.
    // The "ftyp" literal is split because "f" is a hex digit and would join the escape before it.
    // Both RIFF rows start alike and differ only after the four length bytes, so the type has to
    // be read from offset 8.
    const SniffCase cases[] = {
        {"\x89PNG\r\n\x1A\n\0\0"s, "image/png"},
        {"\xFF\xD8\xFF\xE0", "image/jpeg"},
        {"GIF89a..", "image/gif"},
        {"\0\0\1\0\1\0"s, "image/vnd.microsoft.icon"},
        {"ID3\x04", "audio/mpeg"},
        {"\xFF\xFB\x90\x64", "audio/mpeg"},
        {"\xFF\xF3\x94\xC4", ""},  // MPEG-2 frame without tag: not known by its bytes
        {"OggS\0"s, "audio/ogg"},
        {"RIFF\0\0\0\0WAVEfmt "s, "audio/x-wav"},
        {"RIFF\0\0\0\0WEBPVP8 "s, "image/webp"},
        {"\0\0\0\x18"
         "ftypmp42"s,
         "video/mp4"},
        {"PK\x03\x04", "application/zip"},
        {"%PDF-1.7", "application/pdf"},
        {"wOF2", "font/woff2"},
        {"<!DOCTYPE html>", "text/html"},
        {"  \n<!doctype HTML><p>", "text/html"},
        {"<html lang=\"en\">", "text/html"},
        {"<HEAD>", "text/html"},
        {"<htmlx>", ""},  // a tag must end with a space or ">"
        {"<?xml version=\"1.0\"?>", "text/xml"},
        {"#!/bin/sh\n", "text/x-shellscript"},
        {"{\"version\":0}", ""},
        {"body{margin:0}", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto sniffed = sniff_media_type(bytes(c.bytes));
        // An unrecognised type has no value and is compared as the empty string used in the table.
        EXPECT_EQ(sniffed.value_or(""), c.type) << c.bytes;
    }
}

struct ExtensionCase {
    std::string path;
    std::string type;
};

TEST(MediaTypeForExtension, FollowsTheExtensionTable) {
    // "/LICENSE" has no dot at all and counts as plain bytes, while in "/dir.d/file" the dot of
    // the folder name is enough to make it an unknown extension. "/A.SVG" shows that case does not
    // matter.
    const ExtensionCase cases[] = {
        {"/bundles/entry-1.js", "text/javascript"},
        {"/x.mjs", "text/javascript"},
        {"/a.css", "text/css"},
        {"/a.styl", "text/css"},
        {"/a.csv", "text/csv"},
        {"/a.html", "text/html"},
        {"/favicon.ico", "image/vnd.microsoft.icon"},
        {"/metadata.json", "application/json"},
        {"/a.jsonld", "application/ld+json"},
        {"/a.mp3", "text/html"},  // sounds are typed by the handler, see its tests
        {"/a.mp4", "video/mp4"},
        {"/a.rtf", "application/rtf"},
        {"/a.svg", "image/svg+xml"},
        {"/A.SVG", "image/svg+xml"},
        {"/a.txt", "text/plain"},
        {"/a.bin", "application/octet-stream"},
        {"/LICENSE", "application/octet-stream"},
        {"/a.xyz", "text/html"},  // every other extension
        {"/dir.d/file", "text/html"},
    };
    for (const auto& c : cases) EXPECT_EQ(media_type_for_extension(c.path), c.type) << c.path;
}

// By its bytes the last example would be text/xml, as the signature table shows, so its expected
// type can only come from the extension.
TEST(ChooseMediaType, SignatureWinsExceptForSvg) {
    // Bytes beat the extension ...
    EXPECT_EQ(choose_media_type(bytes("\x89PNG\r\n\x1A\n"), "/fake.txt"), "image/png");
    // The extension table alone would give application/octet-stream for a path without a dot.
    EXPECT_EQ(choose_media_type(bytes("<!DOCTYPE html>"), "/game"), "text/html");
    // ... unknown bytes fall back to the extension ...
    EXPECT_EQ(choose_media_type(bytes("{}"), "/metadata.json"), "application/json");
    // ... and SVG always goes by extension.
    EXPECT_EQ(choose_media_type(bytes("<?xml version=\"1.0\"?><svg/>"), "/p.svg"), "image/svg+xml");
}

}  // namespace
}  // namespace rw2
