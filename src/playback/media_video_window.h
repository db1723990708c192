#pragma once
// The engine's video window: a plain black window that the player draws into, that
// shows a logo picture while nothing plays, and that carries the engine's timer and
// the calls handed over from other threads.

#include "ui/unique_handle.h"

#include <windows.h>

#include <functional>

class VideoWindowListener {
public:
    virtual void onWatchTimer() = 0;
    virtual void onVideoWindowResized() = 0;
    // True while a player owns the window's picture; the window then paints nothing.
    virtual bool playerDrawsPicture() const = 0;
    // The window was uncovered or resized while a player owns the picture.
    virtual void onVideoExposed() = 0;
    virtual HBITMAP idleLogo() const = 0;
    // Work put off until the current message is done (see postDeferredWork).
    virtual void onDeferredWork() = 0;

protected:
    ~VideoWindowListener() = default;
};

// A child of `parent` at `bounds` (parent coordinates), or a top-level popup window at
// `bounds` (screen coordinates) when there is no parent. Visible at once.
UniqueWindow createVideoWindow(HWND parent, const RECT& bounds, VideoWindowListener* listener);

// After this the window only paints black and reports nothing.
void detachVideoWindow(HWND window);

// Runs `task` on the thread that owns `window`, waiting until it is done. False when the
// window is gone.
bool runOnVideoWindowThread(HWND window, const std::function<void()>& task);

void startWatchTimer(HWND window, UINT periodMs);
void stopWatchTimer(HWND window);
void postDeferredWork(HWND window);

// Black, with the logo (when there is one) scaled to fill the window and cropped to
// keep its shape.
void paintIdlePicture(HDC dc, const RECT& area, HBITMAP logo);
