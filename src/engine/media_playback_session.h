#pragma once
// The Media Foundation objects that play one file: its media source (opened by us, so
// that we can shut it down: MFPlay under Wine leaves the sources it opens running), an
// MFPlay player drawing into the engine's window, and the player's event sink.
//
// A session plays one file once. It ends by being retired (see media_session_closer.h):
// its events stop, it is paused, then shut down, which breaks the references that the
// player, its media item, its media session and its event sink hold on one another.

#include "engine/media_foundation.h"
#include "engine/media_player_events.h"

#include <windows.h>
#include <mfidl.h>
#include <mfplay.h>
#include <wrl/client.h>

#include <memory>
#include <string>

class PlaybackSession {
public:
    // Creates the player and starts opening `path`; the source arrives later as
    // `sourceMessage` on `window` (see media_source_resolution.h), tagged with `id`.
    // Null when either cannot be started.
    static std::unique_ptr<PlaybackSession> open(const std::wstring& path, HWND window, UINT sourceMessage,
                                                 UINT_PTR id, MediaPlayerEventReceiver* receiver);
    PlaybackSession(const PlaybackSession&) = delete;
    PlaybackSession& operator=(const PlaybackSession&) = delete;
    // Releases what is left; the player's last release belongs on the thread that made
    // it (its event window lives there).
    ~PlaybackSession();

    UINT_PTR id() const { return id_; }
    IMFPMediaPlayer* player() const { return player_.Get(); }

    // Takes over the opened source and gives it to the player as a media item; the player
    // then reports MFP_EVENT_TYPE_MEDIAITEM_SET.
    HRESULT useSource(Microsoft::WRL::ComPtr<IMFMediaSource> source);
    HRESULT play();
    HRESULT pause();

    // The first step of retiring, on the session's own thread: no more events, and a
    // playing player is asked to pause. True when the player was ever asked to play:
    // its requests may still be under way.
    bool quiesce();
    // The second step, on any thread: shuts the player and the source down.
    void shutDown();

private:
    PlaybackSession(UINT_PTR id, MediaFoundationUse mediaFoundation);

    UINT_PTR id_;
    MediaFoundationUse mediaFoundation_;  // kept started until the session is gone
    Microsoft::WRL::ComPtr<MediaPlayerEventSink> events_;
    Microsoft::WRL::ComPtr<IMFPMediaPlayer> player_;
    Microsoft::WRL::ComPtr<IMFMediaSource> source_;
    bool playRequested_ = false;
};
