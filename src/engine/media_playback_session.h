#pragma once
// The Media Foundation objects that play one file: its media source (opened by us, so
// that we can shut it down: MFPlay under Wine leaves the sources it opens running),
// an MFPlay player drawing into the engine's window, and the player's event sink.
//
// Closing pauses the player, lets the pause settle, shuts the source down and releases
// the player, whose last release shuts it down. An explicit player Shutdown is avoided:
// under Wine 8 it stops the presentation clock, which races with the video renderer's
// streaming thread and deadlocks now and then (and a session that ran into its natural
// end may be deadlocked already). A session that may be in such a state is released on
// a thread of its own, so that a hang costs that thread and not the engine's.

#include "engine/media_foundation.h"
#include "engine/media_player_events.h"

#include <windows.h>
#include <mfidl.h>
#include <mfplay.h>
#include <wrl/client.h>

#include <cstdint>
#include <memory>
#include <string>

class PlaybackSession {
public:
    // Creates the player and starts opening `path`; the source arrives later as
    // `sourceMessage` on `window` (see media_source_resolution.h), tagged with `id`.
    static std::unique_ptr<PlaybackSession> open(const std::wstring& path, HWND window, UINT sourceMessage,
                                                 UINT_PTR id, MediaPlayerEventReceiver* receiver);
    ~PlaybackSession();
    PlaybackSession(const PlaybackSession&) = delete;
    PlaybackSession& operator=(const PlaybackSession&) = delete;

    UINT_PTR id() const { return id_; }
    IMFPMediaPlayer* player() const { return player_.Get(); }

    // Takes over the opened source and gives it to the player; the player then reports
    // MFP_EVENT_TYPE_MEDIAITEM_SET.
    bool useSource(Microsoft::WRL::ComPtr<IMFMediaSource> source);
    HRESULT play();

    // The session may have run into its natural end or a request that never completes.
    void markUnreliable() { unreliable_ = true; }

    // Stops reporting events and pauses; close() once settled() says so.
    void quiesce(std::int64_t nowMs);
    bool settled(std::int64_t nowMs) const;
    bool unreliable() const { return unreliable_; }
    void close();
    void closeOnItsOwnThread();

private:
    PlaybackSession(UINT_PTR id, MediaFoundationUse mediaFoundation);

    UINT_PTR id_;
    MediaFoundationUse mediaFoundation_;
    Microsoft::WRL::ComPtr<MediaPlayerEventSink> events_;
    Microsoft::WRL::ComPtr<IMFPMediaPlayer> player_;
    Microsoft::WRL::ComPtr<IMFMediaSource> source_;
    bool playRequested_ = false;
    bool unreliable_ = false;
    std::int64_t quiescedAtMs_ = -1;
};
