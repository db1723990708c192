#pragma once
// Looking at other programs' top-level windows: a snapshot of all of them, small
// queries for one window, and a search for a visible window of a process.
// Texts are ANSI-code-page bytes (the A forms of the calls).

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

struct TopWindowRecord {
    HWND window = nullptr;
    DWORD processId = 0;
    DWORD threadId = 0;
    std::string title;
    std::string className;
};

// Appends one record per top-level window, in EnumWindows order (top of the Z order
// first), to `records`; returns the number of records in it afterwards.
int listTopLevelWindows(std::vector<TopWindowRecord>& records);

// 0 when Windows reports no process (e.g. the window is gone).
DWORD windowProcessId(HWND window);
DWORD windowThreadId(HWND window);
std::string windowTitle(HWND window);
// At most 49 bytes: longer class names are cut. Empty when the query fails.
std::string windowClassName(HWND window);

// The first visible top-level window of `processId`, in Z order, whose title contains
// `titlePart` and whose class name contains `classPart` (case-sensitive; an absent
// part is not tested). Goes round the Z order again until a match appears or
// `timeLimitMs` has passed (-1: a year), processing this thread's pending messages
// between windows. Returns 0 when the time is up.
HWND findProcessWindow(DWORD processId, std::optional<std::string> titlePart = {},
                       std::optional<std::string> classPart = {}, int timeLimitMs = -1);
