#include "library/open_file_dialog.h"

#include "core/file_dialog_filter.h"
#include "util/trace.h"

#include <commdlg.h>

namespace {

// Both name buffers hold 512 characters and their NUL; the file buffer of a choice of
// several holds a folder and many names.
constexpr DWORD kNameBufferChars = 512;
constexpr DWORD kSeveralNamesBufferChars = 64 * 1024;

std::wstring currentDirectory() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(n);
    }
}

// The dialog's file buffer as it returns it, or "" after a cancel or a failure.
std::wstring runOpenFileDialog(HWND owner, const std::optional<std::wstring>& initialFolder, std::wstring_view title,
                               std::wstring_view filter, bool keepWorkingDirectory, bool several) {
    const std::wstring workingDirectory = currentDirectory();
    const std::wstring folder = initialFolder ? *initialFolder : workingDirectory;
    const std::wstring titleText(title);
    const std::wstring filterBuffer = fileDialogFilterBuffer(filter);
    const DWORD fileChars = several ? kSeveralNamesBufferChars : kNameBufferChars;
    std::wstring file(fileChars + 1, L'\0');
    std::wstring fileTitle(kNameBufferChars + 1, L'\0');

    OPENFILENAMEW dialog{};
    // The classic structure size: the dialog then takes no fields newer than those below.
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filterBuffer.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = fileChars;
    dialog.lpstrFileTitle = fileTitle.data();
    dialog.nMaxFileTitle = kNameBufferChars;
    dialog.lpstrInitialDir = folder.c_str();
    dialog.lpstrTitle = titleText.c_str();
    // A typed name of a missing file is returned too. Choosing several needs the
    // Explorer-style flag, which the dialog has anyway.
    dialog.Flags = several ? OFN_ALLOWMULTISELECT | OFN_EXPLORER : 0;

    const BOOL chosen = ::GetOpenFileNameW(&dialog);
    if (!chosen) {
        // 0 is a cancel; anything else is a dialog that could not be shown.
        if (const DWORD error = ::CommDlgExtendedError()) {
            traceNote(L"the open-file dialog failed: CommDlgExtendedError " + std::to_wstring(error));
        }
    }
    if (!keepWorkingDirectory && !workingDirectory.empty()) ::SetCurrentDirectoryW(workingDirectory.c_str());
    return chosen ? file : std::wstring();
}

}  // namespace

std::wstring showOpenFileDialog(HWND owner, const std::optional<std::wstring>& initialFolder, std::wstring_view title,
                                std::wstring_view filter, bool keepWorkingDirectory) {
    return runOpenFileDialog(owner, initialFolder, title, filter, keepWorkingDirectory, false).c_str();
}

std::vector<std::wstring> showOpenFilesDialog(HWND owner, const std::optional<std::wstring>& initialFolder,
                                              std::wstring_view title, std::wstring_view filter,
                                              bool keepWorkingDirectory) {
    return fileDialogChoice(runOpenFileDialog(owner, initialFolder, title, filter, keepWorkingDirectory, true));
}
