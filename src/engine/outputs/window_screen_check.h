#pragma once
// The look at the screen that chooses a video window's drawing path. The window starts
// with its platform's first choice (core/screen_check.h); a moment after the first frame
// of a path the engine reads a few dozen points of the screen where no other window
// covers the video window, and compares them with the frame drawn there and with what
// the screen showed there before the path drew (core/screen_check.h). A path the screen
// does not show gives way to the next (core/drawing_path_walk.h), one it shows is kept
// until the window is attached anew; a look is made again after a display change, a
// resume or an unlock. Every look, its result and the path the window keeps go to the
// diagnostic trace, one line each.
//
// One per window, kept with its picture: the players of its files draw into it in turn
// and go on where the last one left off. The look runs on the thread of the player that
// owns the picture, right after it drew a frame; the window's thread only asks for a new
// walk or another look.
//
// The screen is read only once the drawing device has carried out what it was given: under
// Wine a read of the screen holds Xlib's lock of the process's display while it waits for
// its reply, and Direct3D's command thread, presenting meanwhile into a window that X has
// no drawable for (a wallpaper window inside the shell's, in another process), reads the X
// errors such drawing leaves and waits for that lock before it hands the reply on: both
// would wait for good (docs/wine.md).

#include "core/drawing_path_walk.h"
#include "core/engine_timings.h"
#include "engine/outputs/screen_reader.h"
#include "util/windows_version.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// What the looks of an engine instance's windows are made with.
struct ScreenCheckSetup {
    std::shared_ptr<ScreenReader> reader;                 // null: the screen DC's
    std::optional<WindowsVersion> windowsVersion;  // null: the running Windows' (tests choose another)
    std::int64_t settleMs = EngineTimings{}.screenCheckSettleMs;
    std::int64_t retryMs = EngineTimings{}.screenCheckRetryMs;
};

// The colours of the frame drawn last at points of the window (client coordinates).
using FrameColourReader = std::function<std::vector<std::optional<Colour>>(const std::vector<POINT>& points, SIZE window)>;
// Waits until the drawing device has carried out what it was given, presents included.
using DeviceWait = std::function<void()>;

class WindowScreenCheck {
public:
    explicit WindowScreenCheck(ScreenCheckSetup setup);

    // Any thread: the window was attached anew (re-parented, or made again): the walk
    // starts over from the first choice at the next frame.
    void attached() { restartWanted_ = true; }
    // Any thread: the display changed, or the system resumed or was unlocked: the path in
    // use is looked at again.
    void checkAgain() { checkAgainWanted_ = true; }

    // On the drawing thread. The path to draw `window` with now.
    DrawingPath pathFor(HWND window);
    // Its output cannot be made here: the walk goes on (pathFor tells where).
    void cannotBeMade(HWND window, HRESULT why);
    // An output of `path` is about to be made: whether the window's last one was of
    // another path.
    bool outputChangesTo(DrawingPath path);
    // Right before a frame is drawn: the first through a path reads what the screen shows
    // there before.
    void aboutToDraw(HWND window, const DeviceWait& waitForDevice);
    // A frame was drawn into `window` through pathFor(): the screen is looked at when due.
    void frameDrawn(HWND window, const FrameColourReader& frameColours, const DeviceWait& waitForDevice);
    // How long until a look is due, while one is (for a player that draws nothing now).
    std::optional<DWORD> msUntilLook() const;

private:
    ScreenReader& reader() const;
    void restartIfAsked(HWND window);
    void look(HWND window, const FrameColourReader& frameColours, const DeviceWait& waitForDevice);
    void begin(HWND window);
    void followStep(HWND window, WalkStep step, std::wstring line);

    const ScreenCheckSetup setup_;
    std::atomic<bool> restartWanted_{true};
    std::atomic<bool> checkAgainWanted_{false};
    mutable std::mutex lock_;
    DrawingPathWalk walk_;
    // The look under way for the path in use: the points, the screen before the path drew
    // there (nothing where a window covered them then, or when the path was drawing
    // already), and when to look.
    std::vector<SamplePoint> points_;
    std::vector<std::optional<Colour>> before_;
    bool beforeRead_ = false;
    std::int64_t lookAtMs_ = 0;
    bool waitingTold_ = false;  // the trace has said that the look waits for a cover to go
    std::optional<DrawingPath> outputPath_;  // of the output made last
    bool notShownOnce_ = false;  // the last look at the path in use found it not shown
    std::int64_t rewalkAtMs_ = 0;  // when to walk the paths again after none showed (0: never)
    int rewalks_ = 0;
    int repaintWaits_ = 0;  // looks put off in a row while the window waited to be painted
};
