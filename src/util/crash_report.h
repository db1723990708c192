#pragma once
// A crash leaves a report beside the program: an unhandled exception on any thread (an
// uncaught C++ exception too) writes a small minidump (the threads with their stacks, the
// modules, the exception) into the program's folder, named by core/crash_dump_files.h, of
// which the newest kCrashDumpsKept stay; a trace line names it and says where the crash
// was. Then the process ends at once with the exception's code, so that the watchdog acts
// without waiting for Windows' own report.

// The exception code with which an uncaught C++ exception ends the process.
inline constexpr unsigned long kUncaughtCppExceptionCode = 0xE0000001;

// Call once, early, after restrictDllSearch: it loads dbghelp.dll from System32 and starts
// the thread that writes the report (the crashed thread may have no stack left). Without
// dbghelp Windows handles crashes as before (a trace line).
void installCrashReport();
