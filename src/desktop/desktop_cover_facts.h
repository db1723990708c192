#pragma once
// Reads, from the running system, the facts that decide whether the wallpaper can be
// seen (core/wallpaper_visibility.h): other programs' top-level windows and the shell's
// notification state.

#include "core/wallpaper_visibility.h"
#include "util/window_cover_facts.h"

#include <windows.h>

#include <vector>

// Every top-level window except this process's own and the shell's desktop windows
// (Progman, WorkerW), which are the wallpaper's background, not a cover over it.
std::vector<OtherWindow> otherProgramWindows(DWORD ownProcessId);

ShellNotificationState shellNotificationState();
