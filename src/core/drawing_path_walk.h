#pragma once
// Which drawing path a video window uses, as the looks at the screen decide it: the
// window starts with the platform's first choice, and each path is checked after its
// first frames; one the screen does not show gives way to the next, one that shows is
// kept until the window is attached anew. A copy in memory that shows nowhere in a
// window a Direct3D path drew into is tried again in a window made anew, once the paths
// after it did not show either (a window a swap chain has presented to may show no GDI
// drawing any more: the flip model on Windows, a swap chain in a child window of the
// program's own under Wine). A check that cannot tell (too few points differ, the
// screen caught changing) is tried again later, a few times. When no path passes, the
// whole walk is made once more with the window's layered style set the other way round
// around its re-parenting, where that can be tried (the desktop of Windows 11 24H2), and
// then the window keeps the first path that showed the frame at some points at least
// (the screen was caught changing), else the platform's first choice.

#include "core/drawing_path.h"
#include "core/screen_check.h"

#include <cstddef>
#include <optional>
#include <vector>

enum class WalkStep {
    Kept,             // the path showed: no more checks until asked again
    MovedOn,          // the next path is drawn and checked
    TryAgainLater,    // the check could not tell: the same path is checked again later
    FreshWindow,      // a copy in memory did not show after Direct3D drew: the same path again in a window made anew
    OtherLayering,    // no path showed: the window is re-parented the other way round, and the walk starts anew
    FellBack,         // no path showed, or none could be told: one that showed in part, else the first choice, stays unchecked
};

class DrawingPathWalk {
public:
    static constexpr int kUnclearTries = 5;

    DrawingPathWalk() = default;
    // A window attached (anew): from the first of `paths` on, checked.
    void restart(std::vector<DrawingPath> paths, bool otherLayeringPossible);
    bool started() const { return !paths_.empty(); }

    // The path to draw with now.
    DrawingPath path() const { return paths_.empty() ? DrawingPath::WindowDcCopy : paths_[current_]; }
    // Whether path() is still to be checked.
    bool checking() const { return checking_; }
    // Whether the walk ended on a path that showed in part rather than the first choice.
    bool keptPartlyShown() const { return !checking_ && partlyShown_ && *partlyShown_ == current_; }

    // The output of path() cannot be made here: the next one (or the fallback).
    WalkStep cannotBeMade();
    // What the look at the screen said of path(); `partlyShown`: some points showed the
    // frame all the same (then the path does reach the screen, and no window made anew
    // would help).
    WalkStep judged(ScreenVerdict verdict, bool partlyShown = false);
    // The display changed, or the system resumed or was unlocked: path() is checked again,
    // and a path that no longer shows gives way to those after it.
    void checkAgain();

private:
    std::optional<std::size_t> nextMakeable() const;
    WalkStep moveOn();
    WalkStep fallBack();

    std::vector<DrawingPath> paths_;
    std::vector<bool> unmade_;  // per path: its output could not be made
    bool direct3DDrew_ = false;  // a Direct3D path's output drew into the window
    // The first copy in memory that did not show after Direct3D drew: tried again in a
    // window made anew once the paths after it did not show either.
    std::optional<std::size_t> freshFrom_;
    std::optional<std::size_t> partlyShown_;  // the first path that showed the frame at some points
    std::size_t current_ = 0;
    bool checking_ = false;
    int unclear_ = 0;
    bool otherLayeringLeft_ = false;
};
