// The page's channel to the record journal (record_journal.hpp): `rw2Records` messages, each
// answered when the journal has done what it asked.
//   {op: "keep", key, text}  → true once the text is on disk, else false
//   {op: "remove", key}      → true once the removal is on disk, else false
//   {op: "read"}             → {key: text or null (removed), …} of every record kept
#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>

namespace rw2 {

// Answers the views of `content` from a journal in `folder`, for the life of `content`.
void serve_record_journal(WebKitUserContentManager* content, const std::filesystem::path& folder);

}  // namespace rw2
