#include "system/panel_shell_hook.h"

#include "globals/globals.h"
#include "system/panel_placement.h"
#include "util/trace.h"

namespace {

constexpr wchar_t kVolumeBoxProperty[] = L"ZephyrDesk.VolumeBox";

bool changesPlacement(UINT message, WPARAM wParam) {
    return message == WM_DISPLAYCHANGE || message == WM_DPICHANGED ||
           (message == WM_SETTINGCHANGE && wParam == SPI_SETWORKAREA);
}

}  // namespace

UINT shellHookMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"SHELLHOOK");
    return message;
}

void onControlPanelCreated(HWND panel, HWND volumeBox) {
    placeControlPanel(panel);
    if (!::RegisterShellHookWindow(panel)) traceLastError(L"RegisterShellHookWindow for the control panel");
    ::SetPropW(panel, kVolumeBoxProperty, volumeBox);
    // Replacing a procedure with itself would make it call itself for ever.
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(panel, GWLP_WNDPROC)) == panelWindowProc) return;
    globals().panelPrevWndProc =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(panel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(panelWindowProc)));
    if (!globals().panelPrevWndProc) traceLastError(L"replacing the control panel's window procedure");
}

LRESULT CALLBACK panelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Activating the panel itself (a click on the volume key) is no reason to close the box.
    if (message == shellHookMessage() && wParam == HSHELL_RUDEAPPACTIVATED &&
        reinterpret_cast<HWND>(lParam) != window) {
        ::ShowWindow(static_cast<HWND>(::GetPropW(window, kVolumeBoxProperty)), SW_HIDE);
    }
    if (message == WM_NCDESTROY) ::RemovePropW(window, kVolumeBoxProperty);
    const LRESULT result = ::CallWindowProcW(globals().panelPrevWndProc, window, message, wParam, lParam);
    // After the former procedure: on WM_DPICHANGED it has taken the new size.
    if (changesPlacement(message, wParam)) placeControlPanel(window);
    return result;
}
