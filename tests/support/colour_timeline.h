#pragma once
// What a viewer saw at one point of the screen, read from outside the program every few
// milliseconds: which of the expected colours showed when, the colours that do not
// belong (a blank, a logo) and for how long, and when one expected colour gave way to
// another.

#include "support/screen_colour.h"

#include <windows.h>

#include <functional>
#include <vector>

struct ColourSample {
    double ms;   // since sampling began
    int colour;  // index into the palette, -1 for a colour that is none of them
};

// Which colour of the palette `pixel` is, -1 for none.
int paletteIndex(const Rgb& pixel, const std::vector<Rgb>& palette);

// The screen at `where`, every `periodMs` for `durationMs`. `afterEach` (may be empty)
// runs after each sample with its time, for readings of one's own at the same moments.
std::vector<ColourSample> sampleScreenColour(POINT where, const std::vector<Rgb>& palette, DWORD periodMs,
                                             DWORD durationMs, const std::function<void(double ms)>& afterEach = {});

struct ColourChanges {
    double firstColourMs = -1;     // the first sample of a palette colour; -1: none showed
    double longestForeignMs = 0;   // the longest time without a palette colour after that
    double longestForeignAtMs = 0; // when it began
    std::vector<double> changesMs;  // when a palette colour began after another one
    std::vector<int> changedTo;     // which one began
};

// A colour that is none of the palette lasts from its first sample to the next sample of
// a palette colour; a change is the first sample of a palette colour other than the last.
ColourChanges findColourChanges(const std::vector<ColourSample>& samples);

// When a video began: the changes into a colour that begins one (`startsVideo` tells for
// each colour of the palette).
std::vector<double> videoStarts(const ColourChanges& changes, const std::vector<bool>& startsVideo);

// The time between each of `times` and the one before it.
std::vector<double> intervalsBetween(const std::vector<double>& times);
