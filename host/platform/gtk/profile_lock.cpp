#include "profile_lock.hpp"

#include <fcntl.h>
#include <glib-unix.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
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

// Waits until `fd` can be read or `give_up` passes; false then.
bool readable_before(int fd, std::chrono::steady_clock::time_point give_up) {
    using namespace std::chrono;
    for (;;) {
        const auto left = duration_cast<milliseconds>(give_up - steady_clock::now()).count();
        if (left <= 0) return false;
        pollfd watched{.fd = fd, .events = POLLIN, .revents = 0};
        const int ready = poll(&watched, 1, static_cast<int>(left));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

// A start handed over, run on the main loop; the serving thread waits for it until the
// start's deadline.
struct OpenWindowJob {
    std::function<void()> open;
    std::int64_t deadline;
    std::mutex mutex;
    std::condition_variable done_signal;
    bool done = false;
    bool opened = false;
};

}  // namespace

ProfileLock::~ProfileLock() {
    if (server_.joinable()) {
        stopping_ = true;
        const char stop = 0;
        (void)!write(wake_fds_[1], &stop, 1);
        server_.join();
    }
    for (const int fd : wake_fds_) {
        if (fd >= 0) close(fd);
    }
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
    if (listen_fd_ < 0 || server_.joinable() || pipe2(wake_fds_, O_CLOEXEC) != 0) return;
    on_start_ = std::move(on_start);
    server_ = std::thread([this] { answer_requests(); });
}

void ProfileLock::answer_requests() {
    for (;;) {
        pollfd watched[2] = {{.fd = listen_fd_, .events = POLLIN, .revents = 0},
                             {.fd = wake_fds_[0], .events = POLLIN, .revents = 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (watched[1].revents) return;
        const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        answer_one(fd);
        close(fd);
    }
}

void ProfileLock::answer_one(int fd) {
    if (!same_user(fd)) return;
    const auto give_up = std::chrono::steady_clock::now() + read_time_;
    char request[64] = {};
    std::size_t size = 0;
    // the request may come in pieces; it ends with its newline
    while (size < sizeof request - 1 && (size == 0 || request[size - 1] != '\n') &&
           readable_before(fd, give_up)) {
        const ssize_t got = recv(fd, request + size, sizeof request - 1 - size, MSG_DONTWAIT);
        if (got <= 0) {
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            return;
        }
        size += static_cast<std::size_t>(got);
    }
    const auto deadline = request_deadline(std::string_view(request, size));
    // a start that has given up waiting gets no window: it has told its player why
    if (!deadline || monotonic_millis() > *deadline) return;

    auto job = std::make_shared<OpenWindowJob>();
    job->open = on_start_;
    job->deadline = *deadline;
    // always through the loop, never called here: GTK must only be used on the main thread
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(
        source,
        [](gpointer pointer) -> gboolean {
            auto& job = **static_cast<std::shared_ptr<OpenWindowJob>*>(pointer);
            // the loop may only run again after the start has given up (it was stopped)
            const bool in_time = monotonic_millis() <= job.deadline;
            if (in_time) job.open();
            std::lock_guard lock(job.mutex);
            job.done = true;
            job.opened = in_time;
            job.done_signal.notify_all();
            return G_SOURCE_REMOVE;
        },
        new std::shared_ptr<OpenWindowJob>(job),
        [](gpointer pointer) { delete static_cast<std::shared_ptr<OpenWindowJob>*>(pointer); });
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
    // until the loop has run it, the start has given up, or this lock goes (the program ends)
    std::unique_lock lock(job->mutex);
    while (!job->done && !stopping_ && monotonic_millis() < *deadline) {
        job->done_signal.wait_for(lock, std::chrono::milliseconds(100));
    }
    if (job->opened)
        send(fd, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);  // a vanished asker needs none
}

}  // namespace rw2
