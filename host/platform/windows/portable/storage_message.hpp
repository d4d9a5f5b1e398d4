#pragma once
// The page's question before a write to its storage, as a web message, and the answer:
//   page → host  {"rw2Storage":<id>,"bytes":<count>}
//   host → page  {"rw2Storage":<id>,"room":true|false}
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rw2::windows {

struct StorageQuestion {
    std::uint64_t id = 0;
    std::uint64_t bytes = 0;
};

// The question in a message, or nothing when the message is not one.
std::optional<StorageQuestion> parse_storage_question(std::string_view json);

std::string storage_answer(const StorageQuestion& question, bool room);

}  // namespace rw2::windows
