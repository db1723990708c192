#pragma once
// What the end-to-end tests look at on the stand-in desktop: devshell, the host the
// program should have chosen, and the engine's video windows wherever they are.

#include "e2e/process_helpers.h"
#include "support/dev_shell.h"
#include "util/shell_wallpaper.h"  // findProgman

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

inline constexpr wchar_t kVideoWindowClass[] = L"ZephyrDeskVideoWindow";

// The top-level WorkerW owned by Progman (the Windows 7 and 10 layouts' wallpaper worker).
HWND ownedWorker(HWND progman);

// The window the program must have chosen as host, per devshell layout.
HWND expectedHost(const std::wstring& layout, HWND progman);

// Every video window of the engine on the desktop, top-level or child.
std::vector<HWND> videoWindows();
// The top-level video window that `owner` owns (the cover window's player), or 0.
HWND ownedVideoWindow(HWND owner);
// Where they are, as "in <parent class>; ..." for failure messages.
std::string videoWindowsFound();

// Whether the window is one of the shell's desktop windows (Progman, a WorkerW, the icon
// view) or inside one.
bool isShellWindow(HWND window);
// The window's class name, for failure messages ("(none)" for 0).
std::string classNameOf(HWND window);
// The first top-level shell window that lies above `window` in the Z order, or 0.
HWND shellWindowAbove(HWND window);

// The window's rectangle in its parent's client coordinates.
RECT boundsInParent(HWND window);
std::string describe(const RECT& rect);
