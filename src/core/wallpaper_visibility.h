#pragma once
// Whether anyone can see the wallpaper: the decision behind pausing it while the desktop
// is covered, locked or dark. Pure arithmetic on facts that the caller gathers.

#include <vector>

struct ScreenRect {
    long left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// A top-level window of another program, as the window list reports it.
struct OtherWindow {
    ScreenRect bounds;
    bool visible = true;
    bool minimized = false;
    bool cloaked = false;       // hidden by the window manager (another virtual desktop, a suspended app)
    bool seeThrough = false;    // layered or click-through: the desktop shows through it
};

enum class ShellNotificationState {
    normal,
    fullScreenApp,     // a full-screen program runs (the shell reports it busy)
    direct3dFullScreen,
    presentationMode,
};

struct VisibilityFacts {
    ScreenRect primaryMonitor;
    std::vector<OtherWindow> windows;
    ShellNotificationState shell = ShellNotificationState::normal;
    bool sessionLocked = false;  // locked, or switched away to another user
    bool displayOff = false;
};

// Whether `target` lies wholly inside the union of `covers` (each may cover a part).
bool isCovered(const ScreenRect& target, const std::vector<ScreenRect>& covers);

// False while nothing of the wallpaper on the primary monitor can be seen: the session is
// locked or switched away, the display is off, the shell reports a full-screen program or
// presentation mode, or windows of other programs that count (visible, not minimised, not
// cloaked, not see-through) together cover the whole primary monitor.
bool wallpaperCanBeSeen(const VisibilityFacts& facts);
