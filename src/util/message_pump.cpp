#include "util/message_pump.h"

#include <windows.h>

void pumpMessages() {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void pumpMessagesFor(unsigned long milliseconds) {
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    // The wait ends at a new message or at the deadline, whichever comes first.
    for (ULONGLONG now = ::GetTickCount64(); now < end; now = ::GetTickCount64()) {
        ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(end - now), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        pumpMessages();
    }
}

int takeQueuedRepeats(HWND window, UINT message, WPARAM wParam) {
    int taken = 0;
    MSG next{};
    // The first such message in the queue is looked at, then taken if it is a repeat:
    // nothing can come before it meanwhile, since new messages join the queue at its end.
    while (::PeekMessageW(&next, window, message, message, PM_NOREMOVE | PM_NOYIELD) && next.wParam == wParam) {
        ::PeekMessageW(&next, window, message, message, PM_REMOVE | PM_NOYIELD);
        ++taken;
    }
    return taken;
}
