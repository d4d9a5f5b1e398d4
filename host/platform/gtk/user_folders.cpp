/*
 * Picks the data folder from the environment, then points variables blocked by a file at empty
 * folders under one temporary folder. The order matters: reading first keeps the original name,
 * and asking GLib last lets it see the replaced variables, which it reads once and remembers.
 */
#include "user_folders.hpp"

#include <glib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace rw2 {
namespace {

// A file at the path or above it: no folder can ever be made there.
bool blocked_by_a_file(const char* path) {
    struct stat info;
    if (stat(path, &info) == 0) return !S_ISDIR(info.st_mode);
    // ENOTDIR means that a parent is a file, as in HOME=/a/file/x; a path that is merely missing
    // gives ENOENT and does not count as blocked.
    return errno == ENOTDIR;
}

}  // namespace

UserFolders::UserFolders() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (data && *data) {
        data_folder_ = data;
    } else if (home && *home) {
        data_folder_ = std::filesystem::path(home) / ".local" / "share";
    }

    for (const char* name :
         {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(name);
        if (!value || !*value || !blocked_by_a_file(value)) continue;
        if (stand_in_.empty()) {
            gchar* made = g_dir_make_tmp("rabenwort2-XXXXXX", nullptr);
            if (!made) return;  // nothing better to offer: the folders stay as they are
            stand_in_ = made;
            g_free(made);
        }
        const std::filesystem::path replacement = stand_in_ / name;
        std::filesystem::create_directory(replacement);
        std::filesystem::permissions(replacement, std::filesystem::perms::owner_all);
        setenv(name, replacement.c_str(), 1);
    }
    if (data_folder_.empty()) data_folder_ = g_get_user_data_dir();
}

UserFolders::~UserFolders() {
    // With an error code remove_all reports a failure instead of throwing out of the destructor.
    std::error_code ignored;
    if (!stand_in_.empty()) std::filesystem::remove_all(stand_in_, ignored);
}

}  // namespace rw2
