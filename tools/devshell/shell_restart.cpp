#include "shell_restart.h"

UINT shellRestartMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"DevShellRestart");
    return message;
}

bool askRunningShellToRestart() {
    const HWND progman = ::FindWindowW(L"Progman", L"Program Manager");
    return progman && ::PostMessageW(progman, shellRestartMessage(), 0, 0);
}

void broadcastTaskbarCreated() {
    // Explorer does not wait for the programs to answer, and neither does this.
    ::SendNotifyMessageW(HWND_BROADCAST, ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
}
