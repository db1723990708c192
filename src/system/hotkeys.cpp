#include "system/hotkeys.h"

#include "util/window_enum.h"
#include "globals/globals.h"
#include "util/trace.h"

bool registerHotkey(HWND window, UINT modifiers, UINT virtualKey, WNDPROC handler, int id) {
    AppGlobals& g = globals();
    for (const HotkeyEntry& entry : g.hotkeyTable) {
        if (entry.id == id) ::UnregisterHotKey(entry.window, entry.id);
    }
    if (id == 0) return false;
    if (!window) window = findProcessWindow(currentProcessId());

    // A combination held down acts once, not at the keyboard's repeat rate (a held
    // Ctrl+Alt+F10 would pause and play by turns); Windows 7 and later know the flag.
    if (!::RegisterHotKey(window, id, modifiers | MOD_NOREPEAT, virtualKey)) {
        traceLastError(L"RegisterHotKey id " + std::to_wstring(id) + L" (modifiers " + std::to_wstring(modifiers) +
                       L", key " + std::to_wstring(virtualKey) + L")");
        return false;
    }
    g.hotkeyTable.push_back(HotkeyEntry{window, id, handler});
    if (g.hotkeyTable.size() == 1) {
        // Once for the process, on the first window that got a hotkey. The wide form
        // keeps the window's text messages in UTF-16 on their way to its own procedure.
        g.hotkeyPrevWndProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&hotkeyWindowProc)));
    }
    return true;
}

LRESULT CALLBACK hotkeyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const AppGlobals& g = globals();
    if (message == WM_HOTKEY) {
        if (const int position = findHotkeyEntry(static_cast<int>(wParam))) {
            return ::CallWindowProcW(g.hotkeyTable[position - 1].handler, window, message, wParam, lParam);
        }
        // Not one of ours (RegisterHotKey without this table): the window's own procedure decides.
    }
    return ::CallWindowProcW(g.hotkeyPrevWndProc, window, message, wParam, lParam);
}

int findHotkeyEntry(int id) {
    const auto& table = globals().hotkeyTable;
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].id == id) return static_cast<int>(i + 1);
    }
    return 0;
}

DWORD currentProcessId() { return ::GetCurrentProcessId(); }
