/*
 * Plays one file through an MFPlay player that starts out empty. open() creates the event sink and
 * the player and begins resolving the source; useSource() later wraps the result in a media item,
 * after which play() and pause() go straight to the player. Retiring takes quiesce(), then
 * shutDown(), then destruction.
 */
#include "engine/media_playback_session.h"

#include "engine/media_source_resolution.h"

using Microsoft::WRL::ComPtr;

std::unique_ptr<PlaybackSession> PlaybackSession::open(const std::wstring& path, HWND window, UINT sourceMessage,
                                                       UINT_PTR id, MediaPlayerEventReceiver* receiver) {
    MediaFoundationUse mediaFoundation;
    if (path.empty() || !mediaFoundation.started()) return nullptr;
    std::unique_ptr<PlaybackSession> session(new PlaybackSession(id, std::move(mediaFoundation)));
    session->events_ = MediaPlayerEventSink::create(receiver);
    // The order matters: the player needs the sink as its callback, and resolution begins last, so
    // a failure before it leaves no source on its way to the window.
    if (!session->events_ ||
        FAILED(createMediaPlayer(nullptr, false, session->events_.Get(), window, &session->player_)) ||
        !session->player_ || FAILED(beginSourceResolution(path, window, sourceMessage, id))) {
        session->quiesce();
        session->shutDown();
        return nullptr;
    }
    return session;
}

PlaybackSession::PlaybackSession(UINT_PTR id, MediaFoundationUse mediaFoundation)
    : id_(id), mediaFoundation_(std::move(mediaFoundation)) {}

PlaybackSession::~PlaybackSession() {
    // Detached first, so that an event arriving during the releases no longer reaches the
    // receiver.
    if (events_) events_->detach();
    player_.Reset();
    source_.Reset();
    events_.Reset();
}

HRESULT PlaybackSession::useSource(ComPtr<IMFMediaSource> source) {
    // Stored before the checks, so that shutDown() still reaches the source when handing it to the
    // player fails.
    source_ = std::move(source);
    if (!player_ || !source_) return E_UNEXPECTED;
    ComPtr<IMFPMediaItem> item;
    HRESULT result = player_->CreateMediaItemFromObject(source_.Get(), TRUE, 0, &item);
    if (SUCCEEDED(result)) result = player_->SetMediaItem(item.Get());
    return result;
}

HRESULT PlaybackSession::play() {
    if (!player_) return E_UNEXPECTED;
    // Set before the call, so even a failed Play() makes quiesce() return true.
    playRequested_ = true;
    return player_->Play();
}

HRESULT PlaybackSession::pause() { return player_ ? player_->Pause() : E_UNEXPECTED; }

bool PlaybackSession::quiesce() {
    if (events_) events_->detach();
    if (!player_ || !playRequested_) return false;
    // Only a playing player is paused. One that has run into its end is stopped, and
    // under Wine 8 a pause sets its video presenter going again, which the shut-down
    // then pulls its clock from under (a crash now and then).
    MFP_MEDIAPLAYER_STATE state = MFP_MEDIAPLAYER_STATE_EMPTY;
    if (SUCCEEDED(player_->GetState(&state)) && state == MFP_MEDIAPLAYER_STATE_PLAYING) player_->Pause();
    return true;
}

void PlaybackSession::shutDown() {
    // The player stops using the source before the source goes. Both pointers are kept, leaving
    // the last releases to the destructor.
    if (player_) player_->Shutdown();
    if (source_) source_->Shutdown();
}
