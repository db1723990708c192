#pragma once
// The engine's windows. A video window is a plain black window that the player draws
// into and that shows a logo picture while nothing plays; it lives inside its parent
// (the shell's window) and dies with it. The engine's message window (message-only, of
// the same class) carries the engine's timers, its players' reports, its state changes
// on their way to the notification routine and the calls handed over from other
// threads: it lives as long as the engine, whatever becomes of the video windows. Both
// belong to the engine's (the caller's) thread, which never waits for a player: it
// always answers their messages, also while a video window lives inside the shell.

#include "engine/aplayer.h"
#include "engine/players/video_player.h"
#include "util/unique_handle.h"

#include <windows.h>

#include <functional>

enum class VideoWindowTimer : UINT_PTR {
    Deadline = 1,    // once: a request that must be carried out by then
    ClockWatch = 2,  // the clock of a playing file
    Repaint = 3,     // once: the idle picture again, after a frame still on its way
    WishPatience = 4,  // once: a file wished for while the player is busy waits no longer
    NextDue = 5,       // once: time to make the next file ready
    IdleSettle = 6,    // once: the caller has had its turn since the engine fell idle
};

class VideoWindowListener {
public:
    virtual void onVideoWindowTimer(VideoWindowTimer timer) = 0;
    virtual void onPlayerReport(UINT_PTR session, PlayerReport report) = 0;
    // `dc` is the window's own, from BeginPaint: the listener draws through it or by the
    // window's drawing path.
    virtual void paintVideoWindow(HWND window, HDC dc, const RECT& area) = 0;
    virtual void onVideoWindowResized(HWND window) = 0;
    // The window is being destroyed (by its engine, or with its parent by the shell).
    virtual void onVideoWindowDestroyed(HWND window) = 0;
    // The window's drawing needs a window made anew in its place (requestFreshWindow).
    virtual void onFreshVideoWindowWanted(HWND window) = 0;
    // Where posted state changes go (may be null).
    virtual APlayerNotify notificationRoutine() const = 0;

protected:
    ~VideoWindowListener() = default;
};

// A child of `parent` at `bounds` (parent coordinates), or a top-level popup window at
// `bounds` (screen coordinates) when there is no parent. Visible at once.
UniqueWindow createVideoWindow(HWND parent, const RECT& bounds, VideoWindowListener* listener);

// The engine's message window (see above).
UniqueWindow createMessageWindow(VideoWindowListener* listener);

// After this the window only paints black and reports nothing.
void detachVideoWindow(HWND window);

// The message that carries players' reports (see engine/sessions/playback_session.h).
UINT playerReportMessage();

// Hands a state change to the listener's notification routine from the message loop.
// False when the window is gone.
bool postStateChange(HWND window, int previousState, int newState);

// Runs `task` on the thread that owns `window`, waiting until it is done. False when the
// window is gone.
bool runOnVideoWindowThread(HWND window, const std::function<void()>& task);

void startVideoWindowTimer(HWND window, VideoWindowTimer timer, UINT periodMs);
void stopVideoWindowTimer(HWND window, VideoWindowTimer timer);
