#pragma once
// Whether anyone can see the wallpaper, on each of its screens and at all: the decisions
// behind drawing only the screens that show and pausing the video while none does
// (covered, locked or dark). Pure arithmetic on facts that the caller gathers.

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
    std::vector<ScreenRect> screens;  // the monitors the wallpaper plays on, primary first
    std::vector<OtherWindow> windows;
    ShellNotificationState shell = ShellNotificationState::normal;
    bool sessionLocked = false;  // locked, or switched away to another user
    bool displayOff = false;
};

// Whether a window of another program hides what lies under it: shown, not minimised,
// not cloaked, not see-through, and not empty.
bool countsAsCover(const OtherWindow& window);

// Whether `target` lies wholly inside the union of `covers` (each may cover a part).
bool isCovered(const ScreenRect& target, const std::vector<ScreenRect>& covers);

// For each of facts.screens, whether anything of the wallpaper on it can be seen. Nothing
// can on any screen while the session is locked or switched away, the display is off, or
// the shell reports a full-screen program or presentation mode (the shell tells these for
// the whole session, not per monitor); and nothing can on a screen that windows of other
// programs that count (visible, not minimised, not cloaked, not see-through) together
// cover whole.
std::vector<bool> screensSeen(const VisibilityFacts& facts);

// Whether any flag of screensSeen is set: something of the wallpaper can be seen.
bool anyScreenSeen(const std::vector<bool>& seen);

// Whether anything of the wallpaper can be seen on any of its screens.
bool wallpaperCanBeSeen(const VisibilityFacts& facts);
