/*
 * Gathers the screen size, work area, taskbar rectangle and the panel's own size, has
 * controlPanelPosition work out the corner from them, and moves the panel there.
 */
#include "system/panel_placement.h"

#include "util/trace.h"

#include <shellapi.h>

namespace {

PixelRect toPixelRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

std::optional<PixelRect> taskbarRect() {
    APPBARDATA query{};
    query.cbSize = sizeof(query);
    if (!::SHAppBarMessage(ABM_GETTASKBARPOS, &query)) {
        traceNote(L"the shell reports no taskbar position");
        return std::nullopt;
    }
    return toPixelRect(query.rc);
}

void placeControlPanel(HWND panel) {
    // The primary screen starts at 0,0, so its width and height double as right and bottom edges.
    const PixelRect screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    RECT workArea{};
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0)) traceLastError(L"reading the work area");
    RECT bounds{};
    ::GetWindowRect(panel, &bounds);
    const PixelPoint corner = controlPanelPosition(screen, toPixelRect(workArea), taskbarRect(),
                                                   bounds.right - bounds.left, bounds.bottom - bounds.top);
    // SWP_NOSIZE makes the zero width and height ignored; stacking order and focus stay untouched.
    if (!::SetWindowPos(panel, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)) {
        traceLastError(L"placing the control panel");
    }
}
