#pragma once
// The libraries through which a change from one video to the next is watched on the
// screen (tests/e2e/video_change_test.cpp, bench/video_change_win.cpp): two clips of one
// colour each, and one clip that loops, orange for 2 s and then blue, where the change
// into orange is where it starts again. Every clip is 4 s long, without sound.

#include "support/screen_colour.h"

#include <vector>

inline constexpr double kVideoChangeClipMs = 4000;
// How often the screen is read while they play.
inline constexpr DWORD kVideoChangeSamplePeriodMs = 10;

// The clips' colours, in the order of VideoChangeLibrary::colourStartsVideo.
inline const std::vector<Rgb>& videoChangeColours() {
    static const std::vector<Rgb> colours{{255, 128, 0}, {32, 96, 224}};  // orange, blue
    return colours;
}

struct VideoChangeLibrary {
    const char* name;
    std::vector<const char*> clips;       // in tests/data
    std::vector<bool> colourStartsVideo;  // for each colour: a video begins with it
};

inline const std::vector<VideoChangeLibrary>& videoChangeLibraries() {
    static const std::vector<VideoChangeLibrary> libraries{
        {"TwoClips", {"solid_orange_160x90_4s_silent.mp4", "solid_blue_160x90_4s_silent.mp4"}, {true, true}},
        {"OneClip", {"halves_orange_blue_160x90_4s_silent.mp4"}, {true, false}},
    };
    return libraries;
}
