#pragma once
// Retires playback sessions without holding up the engine's thread: each is quiesced
// there, then left a moment to settle and shut down on a thread of its own, and handed back
// to the engine's window for its last release (MFPlay's event window belongs to the
// thread that made the player).
//
// Why a thread: under Wine 8, shutting a player down on the thread that created it hung
// about one player in five here; on a thread of its own about one in three hundred does
// (Wine's video renderer deadlocks when its clock stops while it is about to present a
// frame, and Media Foundation's work queue stays blocked with it). A shut-down that
// hangs costs its thread, never the engine's, and is reported to the diagnostic trace.

#include "engine/media_playback_session.h"

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

// The diagnostic trace's line for a player whose shut-down has hung.
inline constexpr wchar_t kHungCloseNote[] =
    L"a media player has not shut down in 10 seconds: its video renderer hangs; new videos may not open";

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

    // The sessions still closing, by number, with when they started; shared with the
    // closing threads.
    struct Ledger {
        std::mutex lock;
        std::map<std::uint64_t, ULONGLONG> startedAtMs;
        std::uint64_t nextNumber = 1;
        std::uint64_t reportedUpTo = 0;  // hung closings already traced
    };

private:
    void traceHungClosings();

    HWND window_;
    UINT closedMessage_;
    std::shared_ptr<Ledger> ledger_;
};
