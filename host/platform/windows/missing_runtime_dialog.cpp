/*
 * Builds and shows a blocking error dialog whose text holds a clickable link, and opens that link
 * when the user clicks it. The dialog runs its own message loop and reports its events to the
 * callback, which acts on link clicks alone.
 */
#include "missing_runtime_dialog.hpp"

// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
// clang-format on

namespace rw2::windows {
namespace {

constexpr const wchar_t* kContent =
    L"Could not find the WebView2 Runtime.\n\n"
    L"Make sure it is installed or download it from "
    L"<A HREF=\"https://developer.microsoft.com/en-us/microsoft-edge/webview2/\">"
    L"https://developer.microsoft.com/en-us/microsoft-edge/webview2/</A>\n\n"
    L"You may have it installed on another user account, but it is not available for this one.";

HRESULT CALLBACK on_dialog_event(HWND, UINT notification, WPARAM, LPARAM lparam, LONG_PTR) {
    if (notification == TDN_HYPERLINK_CLICKED) {
        // For this notification lparam points at the HREF text of the clicked link, so the address
        // comes from kContent.
        ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(lparam), nullptr, nullptr,
                      SW_SHOWNORMAL);
    }
    // S_OK also lets a button click close the dialog; S_FALSE would keep it open.
    return S_OK;
}

}  // namespace

void show_missing_runtime_dialog() {
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = nullptr;
    // Without the hyperlink flag the <A> markup would show as plain text.
    config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION;
    config.dwCommonButtons = TDCBF_OK_BUTTON;
    config.pszWindowTitle = L"Error";
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = kContent;
    config.pfCallback = &on_dialog_event;
    TaskDialogIndirect(&config, nullptr, nullptr, nullptr);
}

}  // namespace rw2::windows
