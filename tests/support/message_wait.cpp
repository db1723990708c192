/*
 * Alternates between emptying the thread's queue, testing the condition and a short sleep that new
 * input ends early.
 */
#include "support/message_wait.h"

#include <algorithm>

bool pumpUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    for (;;) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        if (condition()) return true;
        const ULONGLONG now = ::GetTickCount64();
        // Tested before the unsigned subtraction below, which would otherwise wrap. With 25 ms
        // left the sleep is 10, with 4 left it is 4.
        if (now >= end) return false;
        ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 10)), QS_ALLINPUT,
                                      MWMO_INPUTAVAILABLE);
    }
}

void pumpFor(DWORD milliseconds) {
    pumpUntil([] { return false; }, milliseconds);
}
