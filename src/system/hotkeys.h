#pragma once
// System-wide hotkeys. A registration names a key combination, a handler and an id;
// Windows posts WM_HOTKEY to the window when the combination is pressed anywhere, and
// a window procedure put in front of that window's own at the first registration hands
// the message to the handler registered for its id. Registrations are kept in
// globals().hotkeyTable, in order, and never removed.

#include <windows.h>

// Registers `virtualKey` with `modifiers` (MOD_CONTROL | MOD_ALT …) as hotkey `id` on
// `window`, whose WM_HOTKEY for that id then goes to `handler` (called like a window
// procedure, with the message's four values); a combination held down gives one
// WM_HOTKEY, not one per key repeat. An earlier registration of the same id is
// unregistered first. Without a window, the first visible top-level window of this
// process is used, waited for as long as it takes. False when `id` is 0 or Windows
// refuses the combination (another program holds it); that is traced, not shown.
bool registerHotkey(HWND window, UINT modifiers, UINT virtualKey, WNDPROC handler, int id);

// The window procedure that hands WM_HOTKEY to the registered handlers and every other
// message, unchanged, to the procedure it replaced.
LRESULT CALLBACK hotkeyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The position (from 1) of the first registration with `id`, or 0.
int findHotkeyEntry(int id);

DWORD currentProcessId();
