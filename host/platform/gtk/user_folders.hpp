#pragma once

#include <filesystem>

namespace rw2 {

// The per-user folders that the environment names (HOME, XDG_DATA_HOME, XDG_CONFIG_HOME,
// XDG_CACHE_HOME, XDG_RUNTIME_DIR). One that cannot be a folder at all, because a file stands
// where it should be, makes the web process's sandbox refuse to start; for this process each
// such variable is pointed at an empty private folder instead, removed again at the end.
// Must be made before anything asks GLib for these folders.
class UserFolders {
   public:
    UserFolders();
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;
    ~UserFolders();

    // The data folder as the environment named it, before any replacement: the profile lives
    // there, or, when it cannot, the start-up says why.
    const std::filesystem::path& data_folder() const { return data_folder_; }

   private:
    std::filesystem::path data_folder_;
    std::filesystem::path stand_in_;
};

}  // namespace rw2
