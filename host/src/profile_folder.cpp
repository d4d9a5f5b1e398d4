#include "profile_folder.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace rw2 {

std::optional<std::string> prepare_profile_folder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return error.message();
    if (!fs::is_directory(folder, error)) return "it is not a folder";

    // Permission bits do not tell: only a file actually written does (root, ACLs, read-only
    // mounts).
    const fs::path probe = folder / ".write-check";
    std::FILE* file = std::fopen(probe.string().c_str(), "wb");
    if (!file) return std::strerror(errno);
    const bool written = std::fputs("ok", file) >= 0;
    const bool closed = std::fclose(file) == 0;
    const int write_errno = errno;
    fs::remove(probe, error);
    if (!written || !closed) return std::strerror(write_errno);
    return std::nullopt;
}

}  // namespace rw2
