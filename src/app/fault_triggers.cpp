#include "app/fault_triggers.h"

#include "util/trace.h"

#include <cstdlib>
#include <stdexcept>

UINT hangRequestMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"ZephyrDesk.Test.Hang");
    return message;
}

UINT crashRequestMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"ZephyrDesk.Test.Crash");
    return message;
}

void hangOnRequest() {
    traceNote(L"asked to stop answering (a test)");
    for (;;) ::Sleep(INFINITE);
}

void crashOnRequest(CrashKind kind) {
    traceNote(L"asked to crash (a test)");
    if (kind == CrashKind::uncaughtCppException) throw std::runtime_error("asked to crash");
    // A volatile write through a pointer read from a volatile variable: the compiler can
    // neither see that it goes nowhere nor leave it out.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 0;
    std::abort();  // never reached
}
