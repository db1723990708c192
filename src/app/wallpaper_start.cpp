#include "app/wallpaper_start.h"

#include "app/main_window.h"
#include "desktop/wallpaper_host.h"
#include "globals/globals.h"
#include "playback/control_panel.h"
#include "playback/playback_controller.h"
#include "playback/volume_setting.h"
#include "util/trace.h"

void startWallpaper(MainWindow& mainWindow, ControlPanel& controlPanel) {
    const WallpaperHost host = prepareWallpaperHost();
    if (!host.window) traceNote(L"no wallpaper host: the shell has no Progman or worker window");
    AppGlobals& g = globals();
    g.player.create(host.window, 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), 0,
                    reinterpret_cast<INT_PTR>(&onEngineStateChanged));
    if (!g.playerHandle) traceNote(L"the playback engine could not be created");
    finishWallpaperAttach(g.player.getWindow(), host);

    if (!g.videoPaths.empty()) {
        playVideoAt(1);
    } else {
        mainWindow.setVisible(true);
    }

    // The panel's buttons act on the engine and the library, both ready by now.
    if (!controlPanel.create()) traceNote(L"the control panel could not be created");
    applyStoredVolume(controlPanel);
}
