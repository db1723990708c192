#pragma once
// The floor that the engine's per-video cost is measured against: files played one
// after another by MFPlay alone, in the two ways a minimal program would do it.

#include <windows.h>

#include <functional>
#include <string>

// Both make each file's media item from its path (MFPlay opens the file itself).
enum class BareMfplayPattern {
    NewPlayerPerFile,  // a player per file, then Pause, Shutdown, Release
    NewItemPerFile,    // one player for all files, given a new media item per file
};

const char* patternName(BareMfplayPattern pattern);

struct BareMfplayRun {
    int played = 0;  // files played to their end
    int failed = 0;  // files that did not open, start or reach their end
    int failedInARow = 0;
};

// Plays `path` `count` times into `window` (a top-level window of this thread), running
// this thread's messages meanwhile, and gives up after a few failures in a row.
// `afterEach(attempt)` runs after each file has ended or failed (attempts count from 1),
// before the next one starts.
BareMfplayRun playOneAfterAnother(BareMfplayPattern pattern, const std::wstring& path, int count, HWND window,
                                  const std::function<void(int played)>& afterEach);
