/*
 * Steps an index through a list of paths as the caller reports what became of the current one. A
 * path that cannot be made or is not shown leads through moveOn() to the next makeable one, then
 * to one pass under the other layering, then to fallBack(). restart() supplies the list; without
 * one, nothing moves.
 */
#include "core/drawing_path_walk.h"

#include <utility>

void DrawingPathWalk::restart(std::vector<DrawingPath> paths, bool otherLayeringPossible) {
    paths_ = std::move(paths);
    unmade_.assign(paths_.size(), false);
    current_ = 0;
    checking_ = !paths_.empty();
    unclear_ = 0;
    direct3DDrew_ = false;
    freshFrom_.reset();
    partlyShown_.reset();
    otherLayeringLeft_ = otherLayeringPossible;
}

WalkStep DrawingPathWalk::cannotBeMade() {
    if (paths_.empty()) return WalkStep::FellBack;
    unmade_[current_] = true;
    return moveOn();
}

WalkStep DrawingPathWalk::judged(ScreenVerdict verdict, bool partlyShown) {
    if (paths_.empty() || !checking_) return WalkStep::Kept;
    if (drawsThroughDirect3D(paths_[current_])) direct3DDrew_ = true;
    switch (verdict) {
    case ScreenVerdict::Shown:
        checking_ = false;
        return WalkStep::Kept;
    case ScreenVerdict::NotShown:
        if (partlyShown && !partlyShown_) partlyShown_ = current_;
        // With FlipDiscard, WindowDcCopy and TopLevelDcCopy all wholly unseen, this notes index 1;
        // after index 2 fails too, the walk returns to 1 in a fresh window.
        if (direct3DDrew_ && !partlyShown && !drawsThroughDirect3D(paths_[current_]) && !freshFrom_) {
            freshFrom_ = current_;
        }
        // The other copies come first: a window made anew is the heavier remedy.
        if (nextMakeable() || !freshFrom_) return moveOn();
        current_ = *freshFrom_;
        freshFrom_.reset();
        // Cleared so that copies failing again in the fresh window do not ask for yet another one.
        direct3DDrew_ = false;
        unclear_ = 0;
        return WalkStep::FreshWindow;
    case ScreenVerdict::Unclear:
        // Four unclear looks at a path ask for another try; the fifth falls back.
        if (++unclear_ < kUnclearTries) return WalkStep::TryAgainLater;
        return fallBack();
    }
    return WalkStep::Kept;
}

void DrawingPathWalk::checkAgain() {
    if (paths_.empty()) return;
    checking_ = true;
    unclear_ = 0;
}

std::optional<std::size_t> DrawingPathWalk::nextMakeable() const {
    for (std::size_t next = current_ + 1; next < paths_.size(); ++next) {
        if (!unmade_[next]) return next;
    }
    return std::nullopt;
}

WalkStep DrawingPathWalk::moveOn() {
    unclear_ = 0;
    if (const std::optional<std::size_t> next = nextMakeable()) {
        current_ = *next;
        checking_ = true;
        return WalkStep::MovedOn;
    }
    if (otherLayeringLeft_) {
        // Spent before the second pass, which therefore ends in fallBack() instead of starting a
        // third.
        otherLayeringLeft_ = false;
        // The other layering may let paths be made that could not be before.
        unmade_.assign(paths_.size(), false);
        current_ = 0;
        checking_ = true;
        return WalkStep::OtherLayering;
    }
    return fallBack();
}

// Callers have turned away an empty list, so size() - 1 cannot wrap.
WalkStep DrawingPathWalk::fallBack() {
    unclear_ = 0;
    direct3DDrew_ = false;
    freshFrom_.reset();
    checking_ = false;
    if (partlyShown_ && !unmade_[*partlyShown_]) {
        current_ = *partlyShown_;
        return WalkStep::FellBack;
    }
    for (std::size_t first = 0; first < paths_.size(); ++first) {
        if (!unmade_[first]) {
            current_ = first;
            return WalkStep::FellBack;
        }
    }
    // None could be made at all: the last stays, and draws nothing.
    current_ = paths_.size() - 1;
    return WalkStep::FellBack;
}
