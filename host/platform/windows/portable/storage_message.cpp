#include "storage_message.hpp"

#include <charconv>

namespace rw2::windows {
namespace {

// Reads `"name":<whole number>` somewhere at the object's top level of `json`.
std::optional<std::uint64_t> number_field(std::string_view json, std::string_view name) {
    const std::string key = "\"" + std::string(name) + "\":";
    const auto at = json.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    const char* first = json.data() + at + key.size();
    const char* last = json.data() + json.size();
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end == first || (end != last && *end != ',' && *end != '}')) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<StorageQuestion> parse_storage_question(std::string_view json) {
    // The page sends the object as JSON.stringify writes it: no spaces, keys in order.
    if (json.size() < 2 || json.front() != '{' || json.back() != '}') return std::nullopt;
    const auto id = number_field(json, "rw2Storage");
    const auto bytes = number_field(json, "bytes");
    if (!id || !bytes) return std::nullopt;
    return StorageQuestion{*id, *bytes};
}

std::string storage_answer(const StorageQuestion& question, bool room) {
    return "{\"rw2Storage\":" + std::to_string(question.id) +
           ",\"room\":" + (room ? "true" : "false") + "}";
}

}  // namespace rw2::windows
