#include "downloads.hpp"

// clang-format off
#include <commdlg.h>
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

#include <filesystem>
#include <functional>
#include <string>

#include "automation.hpp"
#include "com.hpp"

namespace rw2 {
namespace {

using windows::ComPtr;
using windows::Handler;
using DownloadStarting = Handler<ICoreWebView2DownloadStartingEventHandler,
                                 &IID_ICoreWebView2DownloadStartingEventHandler, ICoreWebView2*,
                                 ICoreWebView2DownloadStartingEventArgs*>;

// The path the web view proposes (its download folder and the page's file name).
std::wstring proposed_path(ICoreWebView2DownloadStartingEventArgs* args) {
    LPWSTR path = nullptr;
    if (FAILED(args->get_ResultFilePath(&path)) || !path) return {};
    std::wstring proposed(path);
    CoTaskMemFree(path);
    return proposed;
}

// Only a plain file name is taken from the page: no folders.
std::wstring file_name_of(const std::wstring& path) {
    const std::wstring name = std::filesystem::path(path).filename().wstring();
    return name.empty() || name.front() == L'.' ? L"Download" : name;
}

std::wstring documents_folder() {
    PWSTR folder = nullptr;
    std::wstring path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &folder))) path = folder;
    CoTaskMemFree(folder);
    return path;
}

// The save dialog, starting in the documents folder with the page's file name; empty when the
// player cancels.
std::wstring ask_path(HWND owner, const std::wstring& name) {
    wchar_t chosen[MAX_PATH] = {};
    name.copy(chosen, MAX_PATH - 1);
    const std::wstring folder = documents_folder();
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFile = chosen;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = L"Speichern unter";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    return GetSaveFileNameW(&dialog) ? std::wstring(chosen) : std::wstring();
}

}  // namespace

void save_downloads_by_dialog(ICoreWebView2* view, HWND owner, bool automation,
                              const std::function<void(std::function<void()>)>& run_later) {
    const auto view4 = ComPtr<ICoreWebView2>::share(view).as<ICoreWebView2_4>(IID_ICoreWebView2_4);
    if (!view4) return;  // an older runtime keeps its own download handling
    const std::wstring folder = automation ? automation::download_folder() : std::wstring();
    EventRegistrationToken token;
    view4->add_DownloadStarting(
        DownloadStarting::make([owner, folder, run_later](
                                   ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
            const std::wstring name = file_name_of(proposed_path(args));
            // the web view's own download list stays hidden: the dialog is all the player sees
            args->put_Handled(TRUE);
            // The dialog is modal: it runs after this handler has returned, while the download
            // waits on the deferral.
            ComPtr<ICoreWebView2Deferral> deferral;
            if (FAILED(args->GetDeferral(deferral.put())) || !deferral) {
                args->put_Cancel(TRUE);
                return S_OK;
            }
            const auto kept = ComPtr<ICoreWebView2DownloadStartingEventArgs>::share(args);
            run_later([owner, folder, name, kept, deferral] {
                const std::wstring path = !folder.empty()
                                              ? (std::filesystem::path(folder) / name).wstring()
                                          : IsWindow(owner) ? ask_path(owner, name)
                                                            : std::wstring();
                if (path.empty()) {
                    kept->put_Cancel(TRUE);
                } else {
                    kept->put_ResultFilePath(path.c_str());
                }
                deferral->Complete();
            });
            return S_OK;
        }).get(),
        &token);
}

}  // namespace rw2
