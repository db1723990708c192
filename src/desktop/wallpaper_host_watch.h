#pragma once
// Keeps the wallpaper in the shell for the life of the program. The shell can answer
// late at logon, Explorer can restart (its desktop windows die with every child, the
// wallpaper's included, and new ones are made), and the monitors can change. The watch
// searches for the host until one is found, hands it over, checks that the host and the
// window placed in it stay alive, starts over when they die, and says where the
// wallpaper's screens are whenever that changes: the monitors come and go, are arranged
// anew or change resolution, the shell stretches its host over them, or the wallpaper
// goes from the primary monitor to every monitor and back.
//
// It listens through a hidden top-level window of its own: the shell's "TaskbarCreated"
// and WM_DISPLAYCHANGE are broadcast to top-level windows only. Right after the system
// resumes from sleep or hibernation and after the session is unlocked the host is
// checked at once: a slideshow wallpaper or a display driver reset can have destroyed
// the shell's windows meanwhile.

#include "desktop/wallpaper_host.h"
#include "core/wallpaper_placement.h"
#include "util/repeating_timer.h"
#include "util/unique_handle.h"

#include <windows.h>

#include <functional>
#include <vector>

struct HostSearchTiming {
    UINT retryIntervalMs = 2000;   // between searches while the shell has no host
    ULONGLONG retryForMs = 120000; // after that, only the shell's TaskbarCreated searches
    UINT checkIntervalMs = 2000;   // how often a host in use is checked
    // After a display change the shell stretches its windows over the monitors a moment
    // later: the screens are checked this often for a while.
    UINT displayFollowIntervalMs = 250;
    ULONGLONG displayFollowForMs = 5000;
};

// Where the wallpaper plays: its monitors in screen coordinates and the same rectangles
// in the host's client coordinates, in one order, the primary monitor first.
struct WallpaperScreens {
    std::vector<DisplayRect> monitors;
    std::vector<RECT> inHost;
};

class WallpaperHostWatch {
public:
    // A host was found. Returns the window now placed in it, whose death also counts as
    // the host's; 0 when nothing could be placed (then only the host is watched).
    std::function<HWND(const WallpaperHost& host)> onHostFound;
    // The host or the window placed in it is gone. A new search starts right after.
    std::function<void()> onHostLost;
    // The window placed in the host now, when its owner may make it anew in its place
    // (0: none); without it, the one onHostFound returned.
    std::function<HWND()> placedNow;
    // Where the wallpaper's screens are, right after a host was found and whenever that
    // changes. Without it the placed window alone is kept on the primary monitor.
    std::function<void(const WallpaperScreens& screens)> onScreensChanged;
    // The display changed, or the system resumed or the session was unlocked while a host
    // was in use: what the screen shows of the wallpaper may have changed with it.
    std::function<void()> onDisplayNews;

    explicit WallpaperHostWatch(HostSearchTiming timing = {}) : timing_(timing) {}
    ~WallpaperHostWatch();
    WallpaperHostWatch(const WallpaperHostWatch&) = delete;
    WallpaperHostWatch& operator=(const WallpaperHostWatch&) = delete;

    // Creates the listening window and searches for the first time. False when the
    // window could not be made: the search and the checks then run without it.
    bool start();

    bool hasHost() const { return host_.window != nullptr; }
    // The wallpaper on every monitor, or on the primary one alone (the default); a change
    // is placed at once when there is a host.
    void setAllMonitors(bool allMonitors);
    bool allMonitors() const { return allMonitors_; }
    // The listening window.
    HWND window() const { return window_.get(); }

    // The shell's broadcast when it has made its taskbar (and, at a restart, its desktop).
    static UINT taskbarCreatedMessage();

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void beginSearch();
    bool search();  // true once a host is found (or the search is over for now)
    bool hostAlive();
    void checkHost();
    void loseHost();
    void keepPlacement();
    void followPlacedWindow();
    void followDisplayChange();
    void onShellStarted();
    void onSystemBack();

    HostSearchTiming timing_;
    UniqueWindow window_;
    RepeatingTimer searchTimer_;
    RepeatingTimer checkTimer_;
    RepeatingTimer displayFollowTimer_;
    ULONGLONG displayChangedAt_ = 0;
    ULONGLONG searchStartedAt_ = 0;
    bool sessionRegistered_ = false;
    bool searching_ = false;  // inside a search: the shell's messages can arrive meanwhile
    WallpaperHost host_;
    HWND placed_ = nullptr;
    bool allMonitors_ = false;
    WallpaperScreens placedScreens_;  // as last placed; empty before
};
