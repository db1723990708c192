#pragma once
// Shared by the benchmarks that run the whole program: its wallpaper plays only inside
// the shell's desktop windows, so where there are none (under Wine) the stand-in shell
// is started first.

#include "cover_files_win.h"
#include "e2e/process_helpers.h"

#include <windows.h>

#include <cstdio>
#include <optional>

// True when there is a desktop to play on: the shell's, or devshell started into `shell`
// (which ends it when it goes).
inline bool ensureDesktopHost(std::optional<ChildProcess>& shell, DWORD timeoutMs) {
    if (::FindWindowW(L"Progman", nullptr)) return true;
    shell = ChildProcess::start(buildFolder() + L"\\tools\\devshell\\devshell.exe");
    if (shell && waitForWindow(L"Progman", nullptr, timeoutMs)) return true;
    std::printf("no desktop to play on: the stand-in shell did not start\n");
    return false;
}
