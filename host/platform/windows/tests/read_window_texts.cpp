// Test helper: prints the texts of a top-level window and of every control in it, one per line
// as "<class>: <text>" in UTF-8, so a script can check what a dialog says. Exits 1 when no
// window has the title given.
#include <windows.h>

#include <cstdio>
#include <string>

#include "text_encoding.hpp"

namespace {

void print(HWND window) {
    wchar_t class_name[256] = L"";
    GetClassNameW(window, class_name, 256);
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(wcslen(text.c_str()));
    const auto utf8 = [](const std::wstring& w) {
        return rw2::windows::utf16_to_utf8(std::u16string(w.begin(), w.end()));
    };
    std::printf("%s: %s\n", utf8(class_name).c_str(), utf8(text).c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: read-window-texts TITLE\n");
        return 2;
    }
    HWND window = FindWindowW(nullptr, argv[1]);
    if (!window) return 1;
    print(window);
    EnumChildWindows(
        window,
        [](HWND child, LPARAM) -> BOOL {
            print(child);
            return TRUE;
        },
        0);
    return 0;
}
