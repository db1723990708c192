/*
 * Counts failures in a row against the library's size; attempt must precede each try, or an
 * earlier video's success would excuse the next one's failure.
 */
#include "core/playback_pass.h"

void PlaybackPass::begin(StepDirection direction) {
    direction_ = direction;
    failuresInARow_ = 0;
    attemptPlayed_ = false;
    givenUp_ = false;
}

void PlaybackPass::attempt() { attemptPlayed_ = false; }

void PlaybackPass::playing() {
    attemptPlayed_ = true;
    failuresInARow_ = 0;
}

bool PlaybackPass::failed(int libraryCount) {
    if (givenUp_) return false;
    if (attemptPlayed_) return true;
    if (++failuresInARow_ < libraryCount) return true;
    givenUp_ = true;
    return false;
}
