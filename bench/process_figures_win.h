#pragma once
// Shared by the playback benchmarks: command-line words, a message loop that runs for a
// while, the process's CPU time and peak working set, and frames drawn a second.

#include "core/frame_tally.h"

#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

inline std::vector<std::wstring> commandLineWords() {
    int count = 0;
    LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::wstring> result;
    for (int i = 0; words && i < count; ++i) result.emplace_back(words[i]);
    if (words) ::LocalFree(words);
    return result;
}

inline void runMessageLoopFor(DWORD milliseconds) {
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    for (ULONGLONG now = ::GetTickCount64(); now < end; now = ::GetTickCount64()) {
        ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(end - now), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
}

// User plus kernel time of a whole process (this one unless given), in milliseconds.
inline double processCpuMs(HANDLE process = ::GetCurrentProcess()) {
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1.0;
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

inline void printProcessFigures(const char* program, double cpuAtStartMs, DWORD playedMs) {
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof(memory));  // K32 form from kernel32
    const double cpuMs = processCpuMs();
    std::printf("%s: cpu_total_ms=%.0f cpu_while_playing_ms=%.0f cpu_while_playing_percent=%.1f "
                "peak_working_set_mb=%.1f\n",
                program, cpuMs, cpuMs - cpuAtStartMs, 100.0 * (cpuMs - cpuAtStartMs) / playedMs,
                static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0));
    std::fflush(stdout);
}

// Frames drawn a second from the first frame to the last, the same measure for every
// player (none: the player does not tell).
inline void printFramesDrawn(const char* program, std::optional<double> perSecond) {
    if (perSecond) {
        std::printf("%s: frames_drawn_per_second=%.1f\n", program, *perSecond);
    } else {
        std::printf("%s: frames_drawn_per_second unknown\n", program);
    }
    std::fflush(stdout);
}
