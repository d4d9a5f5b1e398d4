#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "resource_table.hpp"

namespace rw2 {

struct Response {
    int status = 200;
    std::string content_type;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::uint8_t> body;
};

// Answers one request of the web view from the table. Unknown paths get the start page;
// only a table without a start page gives status 500.
Response handle_request(const ResourceTable& table, std::string_view address,
                        std::string_view content_origin);

}  // namespace rw2
