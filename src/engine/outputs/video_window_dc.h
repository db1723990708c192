#pragma once
// A DC that draws where the video window shows on the screen, in the window's client
// coordinates. Normally the window's own. Under Wine 8, a child window whose top-level
// window belongs to another process (the wallpaper's window in the shell's) shows
// nothing it draws, neither GDI nor Direct3D, while the top-level window's own DC does
// reach the screen: there the DC is that window's, clipped to where the video window
// shows (its rectangle, less its siblings above it), as a compositor would do it.

#include <windows.h>

class VideoWindowDc {
public:
    explicit VideoWindowDc(HWND window);
    ~VideoWindowDc();
    VideoWindowDc(const VideoWindowDc&) = delete;
    VideoWindowDc& operator=(const VideoWindowDc&) = delete;

    HDC get() const { return dc_; }

private:
    HWND window_;
    HWND drawnThrough_;  // the window whose DC this is
    HDC dc_ = nullptr;
};

// Whether VideoWindowDc draws through another window for `window`: its painting in
// WM_PAINT must then go through VideoWindowDc too.
bool drawsThroughTopLevelWindow(HWND window);
