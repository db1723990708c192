#pragma once
// A DC that draws where the video window shows on the screen, in the window's client
// coordinates: the window's own, or its top-level window's clipped to where the video
// window shows (its rectangle within its parents', less its siblings above it), as a
// compositor would do it, for a child window whose own drawing does not reach the screen
// while its top-level window's does (under Wine 8, a child of another process's window).

#include <windows.h>

// The top-level window that a child window can be drawn through; null for a window that
// is not a child window inside another.
HWND topLevelToDrawThrough(HWND window);

// The DC through the top-level window when `throughTopLevel` and there is one, else the
// window's own.
class VideoWindowDc {
public:
    VideoWindowDc(HWND window, bool throughTopLevel);
    ~VideoWindowDc();
    VideoWindowDc(const VideoWindowDc&) = delete;
    VideoWindowDc& operator=(const VideoWindowDc&) = delete;

    HDC get() const { return dc_; }

private:
    HWND drawnThrough_;  // the window whose DC this is
    HDC dc_ = nullptr;
};
