#pragma once
// Driving dialogs the way a user does, from another thread or process: the program's
// open-file dialog (type a name, press Open or Cancel), message boxes, an installer's
// pages, the keyboard.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// A visible dialog ("#32770") of any process for which `matches` holds, or 0 when none
// appeared within `timeoutMs`.
HWND waitForDialogWhere(const std::function<bool(HWND)>& matches, DWORD timeoutMs);

// A visible dialog ("#32770") of `processId` that has the file-name box of the open-file
// dialog, or 0 when none appeared within `timeoutMs`.
HWND waitForFileDialog(DWORD processId, DWORD timeoutMs);

// A visible dialog of `processId` without that box (a message box), or 0.
HWND waitForMessageBox(DWORD processId, DWORD timeoutMs);

// Types `path` as the file name and presses Open.
void chooseFileInDialog(HWND dialog, const std::wstring& path);
// Presses the dialog's Cancel or OK button.
void pressDialogButton(HWND dialog, int buttonId);
// Presses and lets go of a key on the keyboard: it goes to whichever window has the
// keyboard focus.
void pressKey(WORD key);

// The non-empty texts of the dialog's visible child windows of one class ("Button",
// "Static"), in Z order.
std::vector<std::wstring> dialogChildTexts(HWND dialog, const wchar_t* className);
// Whether the dialog shows an icon (a visible icon control that holds one).
bool dialogShowsIcon(HWND dialog);
