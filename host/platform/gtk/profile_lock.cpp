#include "profile_lock.hpp"

#include <fcntl.h>
#include <glib-unix.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "hand_over.hpp"

namespace rw2 {
namespace {

constexpr const char* kLockName = "instance.lock";
constexpr const char* kSocketName = "instance.socket";
// "open-window <deadline>\n", the deadline in milliseconds of the monotonic clock
// (hand_over.hpp).
constexpr std::string_view kRequest = "open-window ";
constexpr char kAnswer[] = "ok\n";
constexpr auto kReadTime = std::chrono::seconds(2);

// The deadline of a well-formed request.
std::optional<std::int64_t> request_deadline(std::string_view request) {
    if (!request.starts_with(kRequest) || !request.ends_with('\n')) return std::nullopt;
    request.remove_prefix(kRequest.size());
    request.remove_suffix(1);
    std::int64_t deadline = 0;
    const auto [end, error] =
        std::from_chars(request.data(), request.data() + request.size(), deadline);
    if (error != std::errc() || end != request.data() + request.size()) return std::nullopt;
    return deadline;
}

// The socket's address: its path, or through /proc when that path is too long for an address.
bool socket_address(int folder_fd, const std::filesystem::path& folder, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::string path = (folder / kSocketName).string();
    if (path.size() >= sizeof address.sun_path) {
        path = "/proc/self/fd/" + std::to_string(folder_fd) + "/" + kSocketName;
    }
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void set_timeout(int fd, int option, std::chrono::milliseconds timeout) {
    timeval value{.tv_sec = static_cast<time_t>(timeout.count() / 1000),
                  .tv_usec = static_cast<suseconds_t>(timeout.count() % 1000 * 1000)};
    setsockopt(fd, SOL_SOCKET, option, &value, sizeof value);
}

bool same_user(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

}  // namespace

ProfileLock::~ProfileLock() {
    if (watch_) g_source_remove(watch_);
    if (listen_fd_ >= 0) close(listen_fd_);
    // the socket file stays: the next holder replaces it, and removing it here could remove
    // the socket of a holder that took over in the meantime
    if (lock_fd_ >= 0) close(lock_fd_);
    if (folder_fd_ >= 0) close(folder_fd_);
}

ProfileLock::Claim ProfileLock::claim(const std::filesystem::path& folder, bool may_hand_over,
                                      std::chrono::milliseconds patience) {
    folder_ = folder;
    folder_fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    lock_fd_ =
        folder_fd_ < 0 ? -1 : openat(folder_fd_, kLockName, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock_fd_ < 0) return Claim::Alone;

    const auto give_up = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (take_lock()) {
            listen();
            return Claim::Holder;
        }
        if (!may_hand_over) return Claim::Alone;
        if (ask_holder(give_up)) return Claim::HandedOver;
        // the holder may be between taking the lock and listening, or just ending
        if (std::chrono::steady_clock::now() >= give_up) return Claim::Unanswered;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool ProfileLock::take_lock() {
    return flock(lock_fd_, LOCK_EX | LOCK_NB) == 0;
}

bool ProfileLock::ask_holder(std::chrono::steady_clock::time_point give_up) const {
    using namespace std::chrono;
    const auto now = steady_clock::now();
    const auto deadline = answer_deadline(now, give_up);
    if (deadline <= now) return false;
    sockaddr_un address;
    if (!socket_address(folder_fd_, folder_, address)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    set_timeout(fd, SO_RCVTIMEO, duration_cast<milliseconds>(give_up - now));
    const std::string request =
        std::string(kRequest) + std::to_string(monotonic_millis(deadline)) + "\n";
    bool answered = false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
        char answer[sizeof kAnswer] = {};
        answered = read(fd, answer, sizeof answer - 1) == sizeof kAnswer - 1 &&
                   std::strcmp(answer, kAnswer) == 0;
    }
    close(fd);
    return answered;
}

void ProfileLock::listen() {
    sockaddr_un address;
    if (!socket_address(folder_fd_, folder_, address)) return;
    unlinkat(folder_fd_, kSocketName, 0);  // left by an earlier holder; the lock is ours now
    listen_fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listen_fd_ < 0) return;
    if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listen_fd_, 8) != 0) {
        close(listen_fd_);
        listen_fd_ = -1;
    }
}

void ProfileLock::serve(std::function<void()> on_start) {
    if (listen_fd_ < 0) return;
    on_start_ = std::move(on_start);
    watch_ = g_unix_fd_add(
        listen_fd_, G_IO_IN,
        [](gint, GIOCondition, gpointer self) -> gboolean {
            static_cast<ProfileLock*>(self)->answer_one();
            return G_SOURCE_CONTINUE;
        },
        this);
}

void ProfileLock::answer_one() {
    const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    set_timeout(fd, SO_RCVTIMEO, kReadTime);
    char request[64] = {};
    const ssize_t size = same_user(fd) ? read(fd, request, sizeof request - 1) : -1;
    const auto deadline =
        size > 0 ? request_deadline(std::string_view(request, size)) : std::nullopt;
    // a start that has given up waiting gets no window: it has told its player why
    if (deadline && monotonic_millis() <= *deadline) {
        on_start_();
        send(fd, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);  // a vanished asker needs none
    }
    close(fd);
}

}  // namespace rw2
