/*
 * Stores each record as a file of its own, whose first byte tells a text from a removal. Writing
 * goes to a neighbouring partial file that is synced and then renamed over the record, so a reader
 * meets either the old or the new content, never half of it. Reading back applies the same key
 * check as writing; since a key cannot contain a dot, a leftover partial file is not taken for a
 * record.
 */
#include "record_journal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace rw2 {
namespace {

// One file per record: "=" and the text, or "-" alone for a removed record.
constexpr char kValue = '=';
constexpr char kRemoved = '-';
constexpr std::string_view kPartial = ".partial";

// write() may take fewer bytes than offered, so the rest is offered again until nothing is left;
// an interrupted call is repeated.
bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Syncing a file does not cover its name: the rename is a change to the folder and needs a sync
// there to survive a power loss.
bool sync_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

bool is_record_key(std::string_view key) {
    constexpr std::string_view prefix = "rw2_";
    // The prefix alone is refused, so a key has 5 to 64 characters.
    return key.size() > prefix.size() && key.size() <= 64 && key.starts_with(prefix) &&
           std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
           });
}

bool RecordJournal::keep(std::string_view key, const std::optional<std::string_view>& text) const {
    if (!is_record_key(key)) return false;
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) return false;
    const std::filesystem::path target = folder_ / std::string(key);
    std::filesystem::path partial = target;
    partial += kPartial;
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The text "hi" becomes "=hi" and an empty text "=", which stays distinct from a removal, "-".
    bool written = write_all(fd, std::string_view(text ? &kValue : &kRemoved, 1));
    if (text) written = written && write_all(fd, *text);
    // The call stands left of `&&` here and in the next line so that it runs even after a failed
    // write; otherwise the descriptor would stay open.
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(partial.c_str(), target.c_str()) != 0) {
        ::unlink(partial.c_str());
        return false;
    }
    return sync_folder(folder_);
}

std::map<std::string, std::optional<std::string>> RecordJournal::entries() const {
    std::map<std::string, std::optional<std::string>> found;
    std::error_code error;
    // With the error code overloads a folder that does not exist yet gives an empty map instead of
    // an exception.
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end;
         it.increment(error)) {
        const std::string key = it->path().filename().string();
        if (!is_record_key(key) || !it->is_regular_file(error)) continue;
        std::ifstream file(it->path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!file.good() && !file.eof()) continue;
        // Only a lone "-" counts as removed. An empty file or one with another first byte is left
        // out.
        if (bytes.size() == 1 && bytes[0] == kRemoved) {
            found.emplace(key, std::nullopt);
        } else if (!bytes.empty() && bytes[0] == kValue) {
            found.emplace(key, bytes.substr(1));
        }
    }
    return found;
}

}  // namespace rw2
