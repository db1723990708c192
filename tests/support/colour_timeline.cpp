/*
 * Reduces repeated readings of one screen pixel to palette indexes with times, then works on those
 * samples alone. Colour changes are derived from the samples and video starts from the changes, so
 * the palette order used for sampling must also be the order of `startsVideo`.
 */
#include "support/colour_timeline.h"

#include <algorithm>

// The first near match wins, so the order matters if two palette colours are near each other.
int paletteIndex(const Rgb& pixel, const std::vector<Rgb>& palette) {
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (isNear(pixel, palette[i])) return static_cast<int>(i);
    }
    return -1;
}

std::vector<ColourSample> sampleScreenColour(POINT where, const std::vector<Rgb>& palette, DWORD periodMs,
                                             DWORD durationMs, const std::function<void(double ms)>& afterEach) {
    LARGE_INTEGER frequency{}, start{}, now{};
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    const auto elapsedMs = [&] {
        ::QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
    };
    std::vector<ColourSample> samples;
    // Both ends are sampled: 1000 ms at a period of 10 gives 101 samples.
    samples.reserve(durationMs / std::max<DWORD>(periodMs, 1) + 1);
    // Each sample at its own moment from the start, so that a slow reading does not shift
    // the ones after it.
    for (DWORD due = 0; due <= durationMs; due += periodMs) {
        double ms = elapsedMs();
        // A sample already overdue is taken at once, and carries its measured time rather than the
        // planned one.
        if (ms < due) {
            ::Sleep(static_cast<DWORD>(due - ms));
            ms = elapsedMs();
        }
        samples.push_back({ms, paletteIndex(screenPixel(where.x, where.y), palette)});
        if (afterEach) afterEach(ms);
    }
    return samples;
}

// Samples 0 at 0 ms, -1 at 10 and 20, then 1 at 30 give a foreign stretch of 20 ms from 10 and one
// change, to 1 at 30.
ColourChanges findColourChanges(const std::vector<ColourSample>& samples) {
    ColourChanges changes;
    int last = -1;
    double foreignSinceMs = -1;
    for (const ColourSample& sample : samples) {
        if (sample.colour < 0) {
            // Foreign colours before the first palette colour are not counted.
            if (last >= 0 && foreignSinceMs < 0) foreignSinceMs = sample.ms;
            continue;
        }
        if (foreignSinceMs >= 0) {
            const double foreignMs = sample.ms - foreignSinceMs;
            if (foreignMs > changes.longestForeignMs) {
                changes.longestForeignMs = foreignMs;
                changes.longestForeignAtMs = foreignSinceMs;
            }
            foreignSinceMs = -1;
        }
        if (last < 0) {
            changes.firstColourMs = sample.ms;
        } else if (sample.colour != last) {
            changes.changesMs.push_back(sample.ms);
            changes.changedTo.push_back(sample.colour);
        }
        // Foreign samples leave `last` alone, so a colour that returns after a blank is no change.
        last = sample.colour;
    }
    // Still without a palette colour at the end.
    if (foreignSinceMs >= 0 && !samples.empty()) {
        const double foreignMs = samples.back().ms - foreignSinceMs;
        if (foreignMs > changes.longestForeignMs) {
            changes.longestForeignMs = foreignMs;
            changes.longestForeignAtMs = foreignSinceMs;
        }
    }
    return changes;
}

// The first colour shown is not a change, so a video already on screen then yields no start.
std::vector<double> videoStarts(const ColourChanges& changes, const std::vector<bool>& startsVideo) {
    std::vector<double> starts;
    for (std::size_t i = 0; i < changes.changesMs.size(); ++i) {
        const auto colour = static_cast<std::size_t>(changes.changedTo[i]);
        if (colour < startsVideo.size() && startsVideo[colour]) starts.push_back(changes.changesMs[i]);
    }
    return starts;
}

std::vector<double> intervalsBetween(const std::vector<double>& times) {
    std::vector<double> intervals;
    for (std::size_t i = 1; i < times.size(); ++i) intervals.push_back(times[i] - times[i - 1]);
    return intervals;
}
