/*
 * Dispatches the calling thread's messages, either those waiting now or those arriving until a
 * deadline.
 */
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
