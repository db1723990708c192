/*
 * Tells the first process from a later one by whether a named mutex already exists. The mutex is
 * never waited on or owned here. The later process polls for the first one's window by class, then
 * posts it a message whose number both get by registering the same string.
 */
#include "app/single_instance.h"

#include "app/main_window.h"
#include "util/trace.h"

namespace {

// The other instance may still be starting (both started at logon).
constexpr ULONGLONG kMainWindowWaitMs = 15000;
constexpr DWORD kPollMs = 100;

HWND waitForMainWindow() {
    const ULONGLONG deadline = ::GetTickCount64() + kMainWindowWaitMs;
    for (;;) {
        if (const HWND window = ::FindWindowW(MainWindow::kClassName, nullptr)) return window;
        // Tested after the search, so a final look follows the last sleep.
        if (::GetTickCount64() >= deadline) return nullptr;
        ::Sleep(kPollMs);
    }
}

}  // namespace

SingleInstance::SingleInstance(const wchar_t* mutexName) : mutex_(::CreateMutexW(nullptr, FALSE, mutexName)) {
    if (!mutex_) {
        traceLastError(L"claiming the single-instance name");
        return;
    }
    // CreateMutexW also succeeds for an existing name; only the last error tells, so no call may
    // come between.
    first_ = ::GetLastError() != ERROR_ALREADY_EXISTS;
}

UINT showMainWindowMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"ZephyrDesk.ShowMainWindow");
    return message;
}

UINT exitProgramMessage() {
    static const UINT message = ::RegisterWindowMessageW(kExitRequestMessageName);
    return message;
}

void activateRunningInstance() {
    const HWND mainWindow = waitForMainWindow();
    if (!mainWindow) {
        traceNote(L"another instance runs, but its main window did not appear");
        return;
    }
    // This start came from the user, so it may hand the right to take the foreground on.
    DWORD processId = 0;
    ::GetWindowThreadProcessId(mainWindow, &processId);
    ::AllowSetForegroundWindow(processId);
    if (!::PostMessageW(mainWindow, showMainWindowMessage(), 0, 0)) {
        traceLastError(L"asking the running instance to show its main window");
    }
}
