#include "single_instance.hpp"

namespace rw2::windows {
namespace {

constexpr char kRequest = 'w';  // open another window
constexpr char kAccepted = 'k';
constexpr DWORD kPoll = 100;           // ms between looks at the mutex and the pipe
constexpr UINT kWindowOpening = 5000;  // ms the running game may take to open the window

const wchar_t* wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

}  // namespace

SingleInstance::~SingleInstance() {
    // The pipe thread ends with the process; the mutex is released when its holder ends.
    if (mutex_ && owner_) ReleaseMutex(mutex_);
    if (mutex_) CloseHandle(mutex_);
}

SingleInstance::Outcome SingleInstance::hand_over_or_claim(
    std::chrono::steady_clock::time_point give_up) {
    mutex_ = CreateMutexW(nullptr, FALSE, wide(names_.mutex));
    if (!mutex_) return Outcome::Claimed;  // no way to tell: run alone rather than not at all
    for (DWORD wait = 0;; wait = kPoll) {
        const DWORD got = WaitForSingleObject(mutex_, wait);
        if (got == WAIT_OBJECT_0 || got == WAIT_ABANDONED) {
            owner_ = true;
            return Outcome::Claimed;
        }
        if (got == WAIT_FAILED) return Outcome::Claimed;
        if (ask_running_instance()) return Outcome::HandedOver;
        if (std::chrono::steady_clock::now() >= give_up) return Outcome::Unanswered;
    }
}

bool SingleInstance::ask_running_instance() {
    HANDLE pipe = CreateFileW(wide(names_.pipe), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) {
        // not serving yet (still starting, or showing an error), or busy with another start
        if (GetLastError() == ERROR_PIPE_BUSY) WaitNamedPipeW(wide(names_.pipe), kPoll);
        return false;
    }
    DWORD done = 0;
    char answer = 0;
    const bool accepted = WriteFile(pipe, &kRequest, 1, &done, nullptr) && done == 1 &&
                          ReadFile(pipe, &answer, 1, &done, nullptr) && done == 1 &&
                          answer == kAccepted;
    CloseHandle(pipe);
    return accepted;
}

void SingleInstance::serve(HWND window, UINT message) {
    if (!owner_ || server_) return;
    window_ = window;
    message_ = message;
    server_ = CreateThread(nullptr, 0, &serve_pipe, this, 0, nullptr);
}

DWORD WINAPI SingleInstance::serve_pipe(LPVOID self_pointer) {
    auto* self = static_cast<SingleInstance*>(self_pointer);
    for (;;) {
        // First instance only: a pipe of that name made by anyone else is not ours to serve.
        HANDLE pipe = CreateNamedPipeW(
            wide(self->names_.pipe), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 16, 16,
            0, nullptr);
        if (pipe == INVALID_HANDLE_VALUE) return 1;
        const bool connected =
            ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED;
        char request = 0;
        DWORD done = 0;
        DWORD_PTR opened = 0;
        // Sent, not posted: the start is accepted only once its window is open, so a request
        // that meets the game while it closes (or hanging) is never accepted and then lost.
        if (connected && ReadFile(pipe, &request, 1, &done, nullptr) && done == 1 &&
            request == kRequest && self->serving_ &&
            SendMessageTimeoutW(self->window_, self->message_, 0, 0, SMTO_NORMAL, kWindowOpening,
                                &opened) &&
            opened && self->serving_) {
            WriteFile(pipe, &kAccepted, 1, &done, nullptr);
            FlushFileBuffers(pipe);
        }
        DisconnectNamedPipe(pipe);
        CloseHandle(pipe);
    }
}

}  // namespace rw2::windows
