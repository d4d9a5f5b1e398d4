/*
 * Passes a web view request to the handler and reshapes the response for the web view: the address
 * goes in as UTF-8, and the headers come back joined into one UTF-16 text.
 */
#include "web_resource_response.hpp"

#include "text_encoding.hpp"

namespace rw2::windows {
namespace {

// A header must stay one line: a line break inside would start a header of its own.
std::string one_line(std::string_view text) {
    std::string out;
    for (char c : text) out += (c == '\r' || c == '\n') ? ' ' : c;
    return out;
}

}  // namespace

// The views point at string literals, so they stay valid for the whole run.
std::u16string_view reason_phrase(int status) {
    switch (status) {
        case 200:
            return u"OK";
        case 400:
            return u"Bad Request";
        case 403:
            return u"Forbidden";
        case 404:
            return u"Not Found";
        case 405:
            return u"Method Not Allowed";
        case 500:
            return u"Internal Server Error";
        default:
            return u"";
    }
}

WebResourceResponse answer_resource_request(
    std::u16string_view uri, const std::function<Response(std::string_view address)>& handle) {
    // The converted address lives only until this call returns, so a handler must copy what it
    // keeps.
    Response response = handle(utf16_to_utf8(uri));
    std::string headers;
    for (const auto& [name, value] : response.headers) {
        // Placed between headers only, so no headers give an empty text and the last line has no
        // break.
        if (!headers.empty()) headers += "\r\n";
        headers += one_line(name) + ": " + one_line(value);
    }
    return {
        .status = response.status,
        .reason = std::u16string(reason_phrase(response.status)),
        .headers = utf8_to_utf16(headers),
        .media_type = utf8_to_utf16(response.content_type),
        .body = std::move(response.body),
    };
}

}  // namespace rw2::windows
