// The page's stored records, kept a second time where the program writes them durably. The web
// view answers a write to its local storage before the value is on disk (another process writes
// it a little later), so a crash or power loss right after "Gespeichert" could lose it. The page
// therefore hands every write here first and confirms it only once this copy is on disk; at its
// next start the page takes back from here whatever its local storage lost. The texts are kept
// byte for byte as the page stores them.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rw2 {

// Record keys the journal takes: "rw2_" and lower-case letters, digits or "_", so that a key is
// always a plain file name.
bool is_record_key(std::string_view key);

class RecordJournal {
   public:
    explicit RecordJournal(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The record `key` holds `text` (or is removed, for nullopt) once this returns true: the
    // file is written, synced and renamed into place. False when it cannot be, or for a key
    // that is not a record key; the previous state of the record then stays.
    bool keep(std::string_view key, const std::optional<std::string_view>& text) const;

    // Every record kept: its text, or nullopt for one removed. Unreadable entries are left out.
    std::map<std::string, std::optional<std::string>> entries() const;

   private:
    std::filesystem::path folder_;
};

}  // namespace rw2
