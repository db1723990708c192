#pragma once
// The wallpaper for the life of the program: the engine's window in the shell's host,
// made once the shell has a host (it can answer late at logon). When Explorer restarts
// (or its windows are made anew after a resume, an unlock, a display change) the same
// engine moves into the new host and plays on: one engine, one video device, for the
// life of the program. The engine's
// window is only ever created inside a host: without one nothing covers the desktop.
// It plays on the primary monitor or on every monitor, one picture from one decoder; a
// screen that nobody can see is not drawn, and the video pauses while none can be seen.

#include "desktop/visibility_watch.h"
#include "desktop/wallpaper_host_watch.h"

class ControlPanel;
class MainWindow;

class Wallpaper {
public:
    Wallpaper(MainWindow& mainWindow, ControlPanel& controlPanel, HostSearchTiming timing = {});
    Wallpaper(const Wallpaper&) = delete;
    Wallpaper& operator=(const Wallpaper&) = delete;

    // With an empty library shows MainWindow and runs the add-video command first; then
    // starts looking for the host (the first video plays as soon as the engine is in
    // it), creates the control panel and gives the engine and its slider the stored
    // volume; from then on the wallpaper pauses while nobody can see it.
    void startWallpaper();

    // Every monitor, or the primary one alone (the default); a change shows at once.
    void setAllMonitors(bool allMonitors) { watch_.setAllMonitors(allMonitors); }
    bool allMonitors() const { return watch_.allMonitors(); }

private:
    // Where the engine stood when it had to be made anew, to go on from there.
    struct Resume {
        int index = 0;         // the video playing then (from 1); 0: none
        int positionMs = 0;
        int volume = -1;       // -1: the engine's default
    };

    HWND attach(const WallpaperHost& host);
    void detach();
    // Destroys the engine, noting where it stood for the next one.
    void letEngineGo();
    void playAfterAttach();
    void placeScreens(const WallpaperScreens& screens);

    MainWindow& mainWindow_;
    ControlPanel& controlPanel_;
    WallpaperHostWatch watch_;
    Resume resume_;
    VisibilityWatch visibility_;
};
