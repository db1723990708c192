#pragma once
// Tells from the player's clock when a playing video has reached its end, for players
// whose end-of-playback event does not always arrive. Seen with Media Foundation under
// Wine: the event missing while the clock jumped back to 0 at the end, ran on past the
// duration, or stood still.

#include <cstdint>

class PlaybackEndWatch {
public:
    // A play-through begins (from the start, or after a seek) at wall time `nowMs`.
    void start(std::int64_t nowMs);
    // Playback continues after a pause; the paused time does not count as playing.
    void resume(std::int64_t nowMs);
    // The engine moved the position itself: a jump back is not the clock running out.
    void seeked(std::int64_t positionMs, std::int64_t nowMs);

    // One look at the clock while playing. `positionMs` < 0 means the player gave no
    // position; `durationMs` <= 0 means the length is unknown (then only the player's
    // own event can end the video).
    bool reachedEnd(std::int64_t positionMs, std::int64_t durationMs, std::int64_t nowMs);

private:
    std::int64_t lastLookMs_ = 0;
    std::int64_t playedMs_ = 0;
    std::int64_t lastPositionMs_ = -1;
    std::int64_t positionMovedAtMs_ = 0;
};
