#include "app/wallpaper_start.h"

#include "app/main_window.h"
#include "desktop/wallpaper_screens.h"
#include "globals/globals.h"
#include "playback/control_panel.h"
#include "playback/playback_controller.h"
#include "playback/volume_setting.h"
#include "util/trace.h"

Wallpaper::Wallpaper(MainWindow& mainWindow, ControlPanel& controlPanel, HostSearchTiming timing)
    : mainWindow_(mainWindow), controlPanel_(controlPanel), watch_(timing) {
    watch_.onHostFound = [this](const WallpaperHost& host) { return attach(host); };
    watch_.onHostLost = [this] { detach(); };
    watch_.placedNow = [] { return globals().player.getWindow(); };
    watch_.onScreensChanged = [this](const WallpaperScreens& screens) { placeScreens(screens); };
    watch_.onDisplayNews = [] { globals().player.checkScreens(); };
    visibility_.onChange = setWallpaperVisible;
    visibility_.onScreensSeenChange = [](const std::vector<bool>& seen) { globals().player.showScreens(seen); };
    visibility_.onRemoteSessionChange = [](bool remote) { holdPlayback(HoldReason::remoteSession, remote); };
    visibility_.onBatterySaverChange = [](bool on) { holdPlayback(HoldReason::batterySaver, on); };
}

void Wallpaper::startWallpaper() {
    if (globals().videoPaths.empty()) {
        // The first start: the user is asked for a video straight away; the one added
        // plays as soon as the engine is in its host.
        mainWindow_.setVisible(true);
        if (mainWindow_.onAddVideoCommand) mainWindow_.onAddVideoCommand();
    }
    watch_.start();
    // The panel's buttons act on the engine and the library, both ready by now.
    if (!controlPanel_.create()) traceNote(L"the control panel could not be created");
    applyStoredVolume(controlPanel_);
    if (!visibility_.start()) traceNote(L"the wallpaper keeps playing while covered: no window for the notifications");
}

void Wallpaper::placeScreens(const WallpaperScreens& screens) {
    AppGlobals& g = globals();
    g.player.setScreens(screens.inHost);
    // What can be seen on the screens as they are now; the engine draws only those, a
    // screen it has just made included.
    visibility_.setScreens(screens.monitors);
    g.player.showScreens(visibility_.screensSeen());
}

HWND Wallpaper::attach(const WallpaperHost& host) {
    AppGlobals& g = globals();
    const RECT bounds = wallpaperVideoBounds(host.window);
    // An engine that lost its host (the shell restarted) moves into the new one and plays
    // on: its player, device and position stay.
    if (g.playerHandle && APlayer_SetParent(g.playerHandle, host.window, bounds.left, bounds.top,
                                            bounds.right - bounds.left, bounds.bottom - bounds.top)) {
        const HWND videoWindow = g.player.getWindow();
        finishWallpaperAttach(videoWindow, host);
        return videoWindow;
    }
    if (g.playerHandle) {
        traceNote(L"the playback engine could not move into the new host: it is made anew there");
        letEngineGo();
    }
    g.player.create(host.window, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, 0,
                    reinterpret_cast<INT_PTR>(&onEngineStateChanged));
    if (!g.playerHandle) {
        traceNote(L"the playback engine could not be created");
        return nullptr;
    }
    const HWND videoWindow = g.player.getWindow();
    finishWallpaperAttach(videoWindow, host);
    playAfterAttach();
    return videoWindow;
}

void Wallpaper::playAfterAttach() {
    AppGlobals& g = globals();
    // The volume goes on as it was, also one set while the engine was away; an engine
    // that comes after the panel (a shell late at logon) takes the stored one.
    if (resume_.volume >= 0) {
        APlayer_SetVolume(g.playerHandle, resume_.volume);
    } else if (controlPanel_.handle()) {
        applyStoredVolume(controlPanel_);
    }
    if (g.videoPaths.empty()) return;
    // The video chosen last, also one chosen while no host was there; else the first.
    // The one the old host played goes on where it was, paused if the user had paused it.
    const int index = g.currentIndex > 0 ? g.currentIndex : 1;
    resumeVideoAt(index, resume_.index == index ? resume_.positionMs : 0);
    resume_ = Resume{};
}

void Wallpaper::detach() {
    // The engine's window died with the host; the engine itself plays on, unseen, and
    // moves into the next host.
}

void Wallpaper::letEngineGo() {
    AppGlobals& g = globals();
    // The controller still knows where the video was (also one not yet put back after a
    // restart right before this one): the new engine goes on there.
    resume_ = Resume{g.currentIndex, playbackPositionMs(), 0};
    resume_.volume = g.player.getVolume();
    g.player.destroy();
    g.playerHandle = 0;
}
