#pragma once
// The engine's video window: a plain black window that the player draws into, that
// shows a logo picture while nothing plays, and that carries the engine's timers, its
// state changes on their way to the notification routine, the results of work done on
// other threads and the calls handed over from other threads.

#include "engine/aplayer.h"
#include "util/unique_handle.h"

#include <windows.h>
#include <mfidl.h>

#include <functional>

enum class VideoWindowTimer : UINT_PTR {
    ClockWatch = 1,  // the clock while a file plays
    NearEnd = 2,     // once: just before the end of the file
    Deadline = 3,    // once: a request that must be carried out by then
};

class VideoWindowListener {
public:
    virtual void onVideoWindowTimer(VideoWindowTimer timer) = 0;
    // A media source opened for session `sessionId`; the listener owns `source` (may be
    // null: the file could not be opened).
    virtual void onSourceOpened(UINT_PTR sessionId, IMFMediaSource* source) = 0;
    virtual void onVideoWindowResized() = 0;
    // True while a player owns the window's picture; the window then paints nothing.
    virtual bool playerDrawsPicture() const = 0;
    // The window was uncovered or resized while a player owns the picture.
    virtual void onVideoExposed() = 0;
    virtual HBITMAP idleLogo() const = 0;
    // Where posted state changes go (may be null).
    virtual APlayerNotify notificationRoutine() const = 0;

protected:
    ~VideoWindowListener() = default;
};

// A child of `parent` at `bounds` (parent coordinates), or a top-level popup window at
// `bounds` (screen coordinates) when there is no parent. Visible at once.
UniqueWindow createVideoWindow(HWND parent, const RECT& bounds, VideoWindowListener* listener);

// After this the window only paints black and reports nothing. Opened sources still
// in its queue are discarded.
void detachVideoWindow(HWND window);

// The message that carries opened sources to the window (see media_source_resolution.h).
UINT sourceOpenedMessage();

// The message that brings closed playback sessions back (see media_session_closer.h).
UINT sessionClosedMessage();

// Hands a state change to the listener's notification routine from the message loop.
// False when the window is gone.
bool postStateChange(HWND window, int previousState, int newState);

// Runs `task` on the thread that owns `window`, waiting until it is done. False when the
// window is gone.
bool runOnVideoWindowThread(HWND window, const std::function<void()>& task);

void startVideoWindowTimer(HWND window, VideoWindowTimer timer, UINT periodMs);
void stopVideoWindowTimer(HWND window, VideoWindowTimer timer);

// Black, with the logo (when there is one) scaled to fill the window and cropped to
// keep its shape.
void paintIdlePicture(HDC dc, const RECT& area, HBITMAP logo);
