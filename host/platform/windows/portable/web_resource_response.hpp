#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "request_handler.hpp"

namespace rw2::windows {

// What the web view's CreateWebResourceResponse takes: status, reason phrase, the headers as
// one "Name: value" text with CR LF between lines, and the body's bytes.
struct WebResourceResponse {
    int status = 0;
    std::u16string reason;
    std::u16string headers;
    std::u16string media_type;  // also among the headers; kept apart for checks and logs
    std::vector<std::uint8_t> body;
};

// Answers one resource request of the web view: its URI (UTF-16, as the web view gives it)
// goes to the core's request handler, and the core's response comes back in the web view's
// terms.
WebResourceResponse answer_resource_request(
    std::u16string_view uri, const std::function<Response(std::string_view address)>& handle);

// The standard reason phrase of an HTTP status ("OK", "Not Found", …; "" when unknown).
std::u16string_view reason_phrase(int status);

}  // namespace rw2::windows
