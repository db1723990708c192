/*
 * Finds dialogs by polling the top-level windows, and drives or reads them through window messages
 * and simulated keys. The file dialog and message box searches share one path and differ only in
 * whether the file-name box must be present. Reading a dialog's contents goes through its visible
 * child windows of one class.
 */
#include "support/dialog_driver.h"

#include "e2e/process_helpers.h"

namespace {

// The file-name box: a combo box in the Explorer-style dialog, an edit box in older ones.
constexpr int kFileNameComboId = 0x47C;  // cmb13
constexpr int kFileNameEditId = 0x480;   // edt1

bool hasFileNameBox(HWND dialog) {
    return ::GetDlgItem(dialog, kFileNameComboId) || ::GetDlgItem(dialog, kFileNameEditId);
}

// Carries the predicate and the result through EnumWindows' single LPARAM; it points at the
// caller's predicate, which must outlive the search.
struct DialogSearch {
    const std::function<bool(HWND)>* matches;
    HWND found = nullptr;
};

BOOL CALLBACK matchDialog(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<DialogSearch*>(lParam);
    wchar_t className[16]{};
    ::GetClassNameW(window, className, 16);
    // A longer class name is cut to 15 characters and still cannot equal "#32770".
    if (std::wstring(className) == L"#32770" && ::IsWindowVisible(window) && (*search->matches)(window)) {
        search->found = window;
        // Ends the enumeration, so the first match is kept.
        return FALSE;
    }
    return TRUE;
}

HWND waitForDialog(DWORD processId, bool fileDialog, DWORD timeoutMs) {
    return waitForDialogWhere(
        [&](HWND dialog) {
            DWORD owner = 0;
            ::GetWindowThreadProcessId(dialog, &owner);
            // Compared both ways, so a message box search passes over the process's open-file
            // dialog.
            return owner == processId && hasFileNameBox(dialog) == fileDialog;
        },
        timeoutMs);
}

struct ChildSearch {
    const wchar_t* className;
    std::vector<HWND> found;
};

BOOL CALLBACK collectChild(HWND child, LPARAM lParam) {
    auto* search = reinterpret_cast<ChildSearch*>(lParam);
    wchar_t className[32]{};
    ::GetClassNameW(child, className, 32);
    // Case is ignored, so "Static" also finds "STATIC".
    if (::lstrcmpiW(className, search->className) == 0 && ::IsWindowVisible(child)) search->found.push_back(child);
    return TRUE;
}

// EnumChildWindows descends into nested children too, so controls on an installer's inner page are
// included.
std::vector<HWND> visibleChildren(HWND dialog, const wchar_t* className) {
    ChildSearch search{className, {}};
    ::EnumChildWindows(dialog, collectChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

HWND waitForDialogWhere(const std::function<bool(HWND)>& matches, DWORD timeoutMs) {
    // Outlives the single polls: `found` stays null until one of them matches, and is still null
    // after a timeout.
    DialogSearch search{&matches};
    waitUntil(
        [&] {
            ::EnumWindows(matchDialog, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeoutMs);
    return search.found;
}

HWND waitForFileDialog(DWORD processId, DWORD timeoutMs) { return waitForDialog(processId, true, timeoutMs); }

HWND waitForMessageBox(DWORD processId, DWORD timeoutMs) { return waitForDialog(processId, false, timeoutMs); }

// The text is sent, not posted, so it has been handled before the button press is queued.
void chooseFileInDialog(HWND dialog, const std::wstring& path) {
    HWND box = ::GetDlgItem(dialog, kFileNameComboId);
    if (!box) box = ::GetDlgItem(dialog, kFileNameEditId);
    ::SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    pressDialogButton(dialog, IDOK);
}

// Posted so that the caller does not wait for the button's handler, which may itself open another
// modal dialog.
void pressDialogButton(HWND dialog, int buttonId) {
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, buttonId)));
}

void pressKey(WORD key) {
    // Press and release go in one SendInput call, so no other input can fall between them.
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, input, sizeof(INPUT));
}

std::vector<std::wstring> dialogChildTexts(HWND dialog, const wchar_t* className) {
    std::vector<std::wstring> texts;
    for (HWND child : visibleChildren(dialog, className)) {
        if (const std::wstring text = windowText(child); !text.empty()) texts.push_back(text);
    }
    return texts;
}

bool dialogShowsIcon(HWND dialog) {
    for (HWND child : visibleChildren(dialog, L"Static")) {
        // The static type is a number within the style bits, not a flag, so it is masked and
        // compared whole.
        if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
            ::SendMessageW(child, STM_GETICON, 0, 0) != 0) {
            return true;
        }
    }
    return false;
}
