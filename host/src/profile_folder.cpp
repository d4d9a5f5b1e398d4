#include "profile_folder.hpp"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>
#include <system_error>
#include <vector>

namespace rw2 {

std::optional<ProfileFolderProblem> prepare_profile_folder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return error.message();
    if (!fs::is_directory(folder, error)) return "it is not a folder";

    // Permission bits do not tell: only a file actually written does (root, ACLs, read-only
    // mounts).
    const fs::path probe = folder / ".write-check";
    // Windows names files in UTF-16: a narrow name could not reach C:\Users\Jürgen.
#ifdef _WIN32
    std::FILE* file = _wfopen(probe.c_str(), L"wb");
#else
    std::FILE* file = std::fopen(probe.c_str(), "wb");
#endif
    if (!file) return std::strerror(errno);
    const bool written = std::fputs("ok", file) >= 0;
    const bool closed = std::fclose(file) == 0;
    const int write_errno = errno;
    fs::remove(probe, error);
    if (!written || !closed) return std::strerror(write_errno);
    return std::nullopt;
}

namespace {

constexpr std::string_view kCopyPrefix = "rw2-profile-copy-";

// The owner's process id in a copy's folder name ("rw2-profile-copy-<id>-<random>").
std::optional<long> copy_owner(std::string_view name) {
    if (!name.starts_with(kCopyPrefix)) return std::nullopt;
    name.remove_prefix(kCopyPrefix.size());
    long owner = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), owner);
    if (error != std::errc() || end == name.data() || end == name.data() + name.size() ||
        *end != '-' || owner <= 0) {
        return std::nullopt;
    }
    return owner;
}

// Folders and regular files only: the lock and socket of a running game stay behind.
bool copy_folder(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directory(to, error);
    for (fs::recursive_directory_iterator it(from, error), end; !error && it != end;
         it.increment(error)) {
        const fs::path target = to / fs::relative(it->path(), from, error);
        if (error) break;
        if (it->is_directory(error)) {
            fs::create_directory(target, error);
        } else if (it->is_regular_file(error)) {
            fs::copy_file(it->path(), target, error);
        }
    }
    return !error;
}

}  // namespace

std::optional<std::filesystem::path> copy_profile_for_reading(
    const std::filesystem::path& folder, const std::filesystem::path& scratch) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return std::nullopt;
    std::random_device random;
    for (int attempt = 0; attempt < 8; ++attempt) {
        // named after its owner, so that a later start can tell a copy left by a killed run
        const fs::path parent = scratch / (std::string(kCopyPrefix) + std::to_string(getpid()) +
                                           "-" + std::to_string(random()));
        if (!fs::create_directory(parent, error)) continue;  // taken, or no scratch folder
        // the same name as the profile, so the web view keeps using the same cache folder
        const fs::path copy = parent / folder.filename();
        if (!copy_folder(folder, copy)) {
            fs::remove_all(parent, error);
            return std::nullopt;
        }
        return copy;
    }
    return std::nullopt;
}

void remove_profile_copy(const std::filesystem::path& copy) {
    std::error_code ignored;
    std::filesystem::remove_all(copy.parent_path(), ignored);
}

void remove_stale_profile_copies(const std::filesystem::path& scratch,
                                 const std::function<bool(long process_id)>& owner_running) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(scratch, error), end; !error && it != end; it.increment(error)) {
        const std::optional<long> owner = copy_owner(it->path().filename().string());
        // only folders: a file of that name is none of ours
        std::error_code not_a_folder;
        if (owner && it->is_directory(not_a_folder) && !it->is_symlink(not_a_folder) &&
            !owner_running(*owner)) {
            stale.push_back(it->path());
        }
    }
    for (const fs::path& copy : stale) fs::remove_all(copy, error);
}

}  // namespace rw2
