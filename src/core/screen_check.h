#pragma once
// The look at the screen that tells whether a video window's drawing path reaches it:
// which paths a window tries, in which order, where on the screen to look, and what the
// colours read there say. Pure arithmetic on facts the engine gathers.

#include "core/drawing_path.h"
#include "core/wallpaper_visibility.h"

#include <optional>
#include <vector>

// What the order of paths depends on.
struct DrawingPlatform {
    unsigned windowsMajor = 6;
    unsigned windowsMinor = 1;
    bool directComposition = false;  // the system has dcomp.dll
    bool childWindow = false;        // the window lives inside another (the shell's)
    // A layered child window: the desktop of Windows 11 24H2, whose shell composes the
    // children of Progman through the visual layer, makes the wallpaper's window one.
    bool layeredChild = false;
};

// The paths to try, the platform's first choice first: DirectComposition on the 24H2
// desktop, the flip model where Windows has it (discard from Windows 10 on, sequential
// on 8 and 8.1), the blt model, a copy in memory through the window's DC and, for a child
// window, through its top-level window's DC.
std::vector<DrawingPath> drawingPathsToTry(const DrawingPlatform& platform);

// A point of the screen to read, and whether another window covers it there.
struct SamplePoint {
    long x = 0;  // screen coordinates
    long y = 0;
    bool covered = false;
};

// A grid of points spread over `window` (its client area in screen coordinates), each
// marked covered when one of `above` (windows over it, as the window list reports them)
// hides it. Always the same points for the same rectangle, so that readings taken at
// different times compare point by point.
std::vector<SamplePoint> samplePointsOver(const ScreenRect& window, const std::vector<OtherWindow>& above);

// Whether so few points are uncovered that nothing can be told: the check waits.
bool tooCoveredToCheck(const std::vector<SamplePoint>& points);

struct Colour {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// What is known of one point: the screen before the path drew there, the frame the path
// drew, and the screen afterwards (none where it could not be read or is covered). With
// nothing known of before (a path looked at again while it draws), every point where the
// frame and the screen are known tells.
struct PointReading {
    std::optional<Colour> before;
    std::optional<Colour> drawn;
    std::optional<Colour> seen;
};

enum class ScreenVerdict { Shown, NotShown, Unclear };

struct ScreenJudgement {
    ScreenVerdict verdict = ScreenVerdict::Unclear;
    int telling = 0;   // points where the frame differs from what the screen showed before
    int agreeing = 0;  // of those, where the screen now shows the frame
    int unchanged = 0; // of those, where it still shows what it showed before (or, with
                       // nothing known of before, anything but the frame)
};

// Shown when most telling points show the frame; not shown when most do not and most
// still show what was there before (a path that does not reach the screen leaves it as it
// was); unclear when it is close, when the screen shows something else (a window passing
// over, the desktop being repainted), or when too few points tell (a frame much like what
// was there before: the wallpaper behind, or black; a screen that cannot be read). Icons
// and other small things over the window take some points either way.
ScreenJudgement judgeScreen(const std::vector<PointReading>& readings);

// Whether two colours are the same after decoding, scaling and the screen's depth.
bool coloursAlike(const Colour& a, const Colour& b);
