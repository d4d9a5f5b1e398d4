#include "win32_thread.hpp"

#include <windows.h>

#include <string>

namespace rw2::windows {
namespace {

DWORD WINAPI run_task(LPVOID task) {
    (*static_cast<const std::function<void()>*>(task))();
    return 0;
}

// SetThreadDescription came with Windows 10 1607: looked up, so older systems just skip it.
void name_thread(HANDLE thread, const char* name) {
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    const auto set = reinterpret_cast<SetDescription>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    if (!set) return;
    const std::wstring wide(name, name + strlen(name));  // thread names are ASCII
    set(thread, wide.c_str());
}

}  // namespace

bool run_on_win32_thread(std::size_t stack_size, const char* name,
                         const std::function<void()>& task) {
    // Reserve the size rather than commit it: pages are committed as the stack grows.
    HANDLE thread =
        CreateThread(nullptr, stack_size, &run_task, const_cast<std::function<void()>*>(&task),
                     STACK_SIZE_PARAM_IS_A_RESERVATION | CREATE_SUSPENDED, nullptr);
    if (!thread) return false;
    name_thread(thread, name);
    ResumeThread(thread);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return true;
}

}  // namespace rw2::windows
