#pragma once
// How smoothly a file played: the frames a player drew and over how long, told in one
// line of the trace when the player lets the file go. A benchmark reads the same line for
// its frames a second.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr char kFramesDrawnNote[] = "video frames drawn: ";

class FrameTally {
public:
    // A new frame was drawn at wall time `nowMs`.
    void drew(std::uint64_t nowMs);
    // Frames a second over the intervals from the first frame to the last; none before two.
    std::optional<double> perSecond() const;
    // "video frames drawn: 612 in 25.0 s, 24.5 a second", from the first frame to the
    // last; empty before two frames.
    std::string note() const;

private:
    std::int64_t frames_ = 0;
    std::uint64_t firstMs_ = 0;
    std::uint64_t lastMs_ = 0;
};

// The frames a second of the last such line in a trace; none when it has none.
std::optional<double> framesPerSecondInTrace(std::string_view trace);
