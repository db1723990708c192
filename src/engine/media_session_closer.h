#pragma once
// Retires playback sessions without holding up the engine's thread: each is quiesced
// there, then paused for a moment and shut down on a thread of its own, and handed back
// to the engine's window for its last release (MFPlay's event window belongs to the
// thread that made the player).
//
// Why a thread: under Wine 8, shutting a player down on the thread that created it hangs
// now and then (measured: about one player in five); on a thread of its own it does not.
// A shut-down that hangs all the same costs that thread only.

#include "engine/media_playback_session.h"

#include <windows.h>

#include <atomic>
#include <memory>

class SessionCloser {
public:
    // Closed sessions come back to `window` as `closedMessage` (see finishClosing).
    SessionCloser(HWND window, UINT closedMessage);
    SessionCloser(const SessionCloser&) = delete;
    SessionCloser& operator=(const SessionCloser&) = delete;

    // On the session's own thread.
    void close(std::unique_ptr<PlaybackSession> session);

    // Handles a `closedMessage`: the session's last release, on the window's thread.
    static void finishClosing(LPARAM closed);

    // Waits up to `timeoutMs` for the sessions still closing, handling their messages for
    // `window` (and no other messages). Those that take longer are released where they
    // are once they are done.
    void waitForClosings(DWORD timeoutMs);

private:
    HWND window_;
    UINT closedMessage_;
    std::shared_ptr<std::atomic<int>> closing_;
};
