#pragma once
// Faults on request, for the end-to-end tests of the watchdog and the crash report: two
// messages of the program's own that those tests alone send to MainWindow. Their names
// are registered by nothing else, so nothing sends them by accident; and the program runs
// with administrator rights, so only a program that could end it anyway gets them through.

#include <windows.h>

// Blocks MainWindow's thread for good: the program stops answering.
UINT hangRequestMessage();
// A crash on MainWindow's thread, of the kind in wParam.
UINT crashRequestMessage();

enum class CrashKind : WPARAM {
    accessViolation = 0,
    uncaughtCppException = 1,
};

[[noreturn]] void hangOnRequest();
[[noreturn]] void crashOnRequest(CrashKind kind);
