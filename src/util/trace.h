#pragma once
// The diagnostic trace: one line for every failure that the user never sees, so that
// "the wallpaper stays black" can be traced to its cause. Lines go to the debugger
// (OutputDebugStringW: DebugView shows them) and, when the user asks for it by putting
// an empty file named zephyrdesk.log beside the program, are appended to that file as
// UTF-8. The file is kept small: when a line would take it past kTraceFileLimitBytes it
// is moved to zephyrdesk.log.old and a new one is started.
//
// Safe to call from any thread.

#include <windows.h>

#include <atomic>
#include <string>
#include <string_view>

inline constexpr wchar_t kTraceFileName[] = L"zephyrdesk.log";
inline constexpr unsigned long kTraceFileLimitBytes = 1024 * 1024;

// "<operation> failed: 0x80070005 Access is denied."
void traceFailure(std::wstring_view operation, HRESULT result);
// A Win32 error code (GetLastError, or the LSTATUS of a registry call).
void traceWin32Failure(std::wstring_view operation, DWORD error);
// traceWin32Failure with GetLastError(), read first thing.
void traceLastError(std::wstring_view operation);
// A line without an error code.
void traceNote(std::wstring_view text);

// A choice made again and again, such as which player plays each file: its line is
// traced the first time and whenever the choice differs from the one traced last, not
// for every file.
class TracedChoice {
public:
    // Traces `line` when `choice` (any number but -1) is not the one traced last.
    void trace(int choice, std::wstring_view line);

private:
    std::atomic<int> last_{-1};
};

// The line that traceFailure writes (without time and process), for an HRESULT.
std::wstring traceFailureText(std::wstring_view operation, HRESULT result);

// Sends file lines to `path` instead of the program folder's zephyrdesk.log, writing
// them whether or not the file exists, with the given size limit. An empty path goes
// back to the default. For tests.
void redirectTraceFile(const std::wstring& path, unsigned long limitBytes = kTraceFileLimitBytes);
