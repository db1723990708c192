#include "desktop/wallpaper_host.h"

#include "desktop/os_version.h"
#include "util/trace.h"

WallpaperHost prepareWallpaperHost() {
    WallpaperHost host;
    const HWND progman = findProgman();
    if (osVersionText(nullptr, nullptr) == "Windows 7") {
        // Windows 7 draws the wallpaper in Progman itself: the worker would cover it.
        if (const HWND worker = findWallpaperWorker()) ::PostMessageA(worker, WM_CLOSE, 0, 0);
        host.layout = DesktopLayout::windows7;
        host.window = progman;
        return host;
    }
    host.window = findWallpaperWorker();
    if (!host.window && childWallpaperWorker(progman)) {
        host.layout = DesktopLayout::progmanChildWorker;
        host.window = progman;
        host.iconView = ::FindWindowExA(progman, nullptr, "SHELLDLL_DefView", nullptr);
    }
    return host;
}

void finishWallpaperAttach(HWND videoWindow, const WallpaperHost& host) {
    if (host.layout == DesktopLayout::windows7) return;
    if (host.layout == DesktopLayout::progmanChildWorker) {
        // The shell of 24H2 composes Progman's children only when they are layered
        // windows; fully opaque, the video shows as it is.
        ::SetWindowLongPtrW(videoWindow, GWL_EXSTYLE, ::GetWindowLongPtrW(videoWindow, GWL_EXSTYLE) | WS_EX_LAYERED);
        if (!::SetLayeredWindowAttributes(videoWindow, 0, 255, LWA_ALPHA)) {
            traceLastError(L"making the video window a layered window");
        }
        // Between the icon view and the static wallpaper: behind the icons, in front of
        // the picture the shell paints.
        ::SetWindowPos(videoWindow, host.iconView ? host.iconView : HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    refreshWallpaperWorker();
}
