#pragma once
// Moving past videos that cannot be played, and knowing when to stop: once every video
// of the library has failed in a row, one full pass without a video that played,
// nothing more is tried until the user asks again.

enum class StepDirection { Forward, Backward };

class PlaybackPass {
public:
    // The user chose a video, or a video ended and the next one follows: a new pass
    // that steps in this direction past videos that do not play.
    void begin(StepDirection direction);
    // A video is about to be tried.
    void attempt();
    // The video being tried plays.
    void playing();
    // The video being tried could not be played (or stopped playing). True to try the
    // next one; false when every video of the library has now failed in a row. A video
    // that played before it failed is no failure of the pass.
    bool failed(int libraryCount);

    StepDirection direction() const { return direction_; }
    // The pass ended without a video that played; until the next begin().
    bool givenUp() const { return givenUp_; }

private:
    StepDirection direction_ = StepDirection::Forward;
    int failuresInARow_ = 0;
    bool attemptPlayed_ = false;
    bool givenUp_ = false;
};
