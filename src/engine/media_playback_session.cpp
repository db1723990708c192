#include "engine/media_playback_session.h"

#include "engine/media_source_resolution.h"

#include <objbase.h>

#include <thread>

using Microsoft::WRL::ComPtr;

namespace {
// Long enough for a pause to take effect (under Wine about 10 ms).
constexpr std::int64_t kPauseSettleMs = 150;
}  // namespace

std::unique_ptr<PlaybackSession> PlaybackSession::open(const std::wstring& path, HWND window, UINT sourceMessage,
                                                       UINT_PTR id, MediaPlayerEventReceiver* receiver) {
    MediaFoundationUse mediaFoundation;
    if (path.empty() || !mediaFoundation.started()) return nullptr;
    std::unique_ptr<PlaybackSession> session(new PlaybackSession(id, std::move(mediaFoundation)));
    session->events_ = MediaPlayerEventSink::create(receiver);
    if (!session->events_ || FAILED(createMediaPlayer(nullptr, false, session->events_.Get(), window, &session->player_)) ||
        !session->player_ || FAILED(beginSourceResolution(path, window, sourceMessage, id))) {
        session->close();
        return nullptr;
    }
    return session;
}

PlaybackSession::PlaybackSession(UINT_PTR id, MediaFoundationUse mediaFoundation)
    : id_(id), mediaFoundation_(std::move(mediaFoundation)) {}

PlaybackSession::~PlaybackSession() { close(); }

bool PlaybackSession::useSource(ComPtr<IMFMediaSource> source) {
    source_ = std::move(source);
    ComPtr<IMFPMediaItem> item;
    return player_ && source_ && SUCCEEDED(player_->CreateMediaItemFromObject(source_.Get(), TRUE, 0, &item)) &&
           SUCCEEDED(player_->SetMediaItem(item.Get()));
}

HRESULT PlaybackSession::play() {
    if (!player_) return E_UNEXPECTED;
    playRequested_ = true;
    return player_->Play();
}

void PlaybackSession::quiesce(std::int64_t nowMs) {
    if (quiescedAtMs_ >= 0) return;
    quiescedAtMs_ = nowMs;
    if (events_) events_->detach();
    if (player_ && playRequested_) player_->Pause();
}

bool PlaybackSession::settled(std::int64_t nowMs) const {
    return !playRequested_ || (quiescedAtMs_ >= 0 && nowMs - quiescedAtMs_ >= kPauseSettleMs);
}

void PlaybackSession::close() {
    if (events_) events_->detach();
    if (source_) source_->Shutdown();
    player_.Reset();
    source_.Reset();
    events_.Reset();
}

void PlaybackSession::closeOnItsOwnThread() {
    if (events_) events_->detach();
    // The thread keeps Media Foundation started until it is done.
    std::thread([player = std::move(player_), source = std::move(source_), events = std::move(events_),
                 mediaFoundation = std::move(mediaFoundation_)]() mutable {
        const HRESULT apartment = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (source) source->Shutdown();
        player.Reset();
        source.Reset();
        events.Reset();
        if (SUCCEEDED(apartment)) ::CoUninitialize();
    }).detach();
}
