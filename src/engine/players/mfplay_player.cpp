#include "engine/players/mfplay_player.h"

#include "core/mfplay_timings.h"
#include "engine/media/media_foundation.h"
#include "engine/outputs/media_crop.h"
#include "util/message_pump.h"
#include "util/tick_count.h"

#include <evr.h>

#include <algorithm>

using Microsoft::WRL::ComPtr;

namespace {

constexpr std::int64_t kHundredNanosecondsPerMs = 10000;

// MFP_POSITIONTYPE_100NS is GUID_NULL; naming it avoids linking the MFPlay GUID library.
const GUID& positionIn100ns() { return GUID_NULL; }

std::int64_t readTime(HRESULT result, PROPVARIANT& value) {
    std::int64_t ms = -1;
    if (SUCCEEDED(result) && (value.vt == VT_I8 || value.vt == VT_UI8)) ms = value.hVal.QuadPart / kHundredNanosecondsPerMs;
    ::PropVariantClear(&value);
    return ms;
}

HRESULT openSource(const std::wstring& path, ComPtr<IMFMediaSource>& source) {
    ComPtr<IMFSourceResolver> resolver;
    HRESULT result = createSourceResolver(&resolver);
    if (FAILED(result)) return result;
    MF_OBJECT_TYPE type = MF_OBJECT_INVALID;
    ComPtr<IUnknown> object;
    result = resolver->CreateObjectFromURL(path.c_str(), MF_RESOLUTION_MEDIASOURCE | MF_RESOLUTION_READ, nullptr,
                                           &type, &object);
    if (SUCCEEDED(result)) result = object.As(&source);
    return result;
}

}  // namespace

std::unique_ptr<MfPlayPlayer> MfPlayPlayer::create(const PlayerSetup& setup, HRESULT& result) {
    std::unique_ptr<MfPlayPlayer> player(new MfPlayPlayer(setup));
    player->events_ = MediaPlayerEventSink::create(player.get());
    if (!player->events_) {
        result = E_OUTOFMEMORY;
        return nullptr;
    }
    result = createMediaPlayer(nullptr, false, player->events_.Get(), setup.picture->window(), &player->player_);
    if (FAILED(result)) return nullptr;
    // MFPlay's renderer paints the window itself.
    setup.picture->drawStraight(setup.session);
    return player;
}

MfPlayPlayer::MfPlayPlayer(const PlayerSetup& setup) : setup_(setup) {}

MfPlayPlayer::~MfPlayPlayer() { shutDown(); }

HRESULT MfPlayPlayer::open(const std::wstring& path) {
    if (!player_) return E_UNEXPECTED;
    // Opened by us rather than by MFPlay: under Wine MFPlay leaves the sources it opens
    // itself running after its shut-down.
    HRESULT result = openSource(path, source_);
    ComPtr<IMFPMediaItem> item;
    if (SUCCEEDED(result)) result = player_->CreateMediaItemFromObject(source_.Get(), TRUE, 0, &item);
    // The player then reports MFP_EVENT_TYPE_MEDIAITEM_SET and is asked to play.
    if (SUCCEEDED(result)) result = player_->SetMediaItem(item.Get());
    return result;
}

HRESULT MfPlayPlayer::play() {
    if (!player_) return E_UNEXPECTED;
    playRequested_ = true;
    return player_->Play();
}

HRESULT MfPlayPlayer::pause() { return player_ ? player_->Pause() : E_UNEXPECTED; }

HRESULT MfPlayPlayer::seek(std::int64_t positionMs) {
    if (!player_ || !playRequested_) return E_UNEXPECTED;
    std::int64_t target = std::max<std::int64_t>(positionMs, 0);
    if (durationMs_ > 0) target = std::min(target, durationMs_);
    PROPVARIANT value;
    ::PropVariantInit(&value);
    value.vt = VT_I8;
    value.hVal.QuadPart = target * kHundredNanosecondsPerMs;
    // MFPlay under Wine 8 does not seek (E_NOTIMPL): the video then plays on.
    const HRESULT result = player_->SetPosition(positionIn100ns(), &value);
    if (SUCCEEDED(result)) endWatch_.seeked(target, nowMs());
    return result;
}

void MfPlayPlayer::setVolume(int volume) {
    volume_ = std::clamp(volume, 0, 100);
    // MFPlay under Wine 8 has no volume (E_NOTIMPL).
    if (player_) player_->SetVolume(static_cast<float>(volume_) / 100.0f);
}

void MfPlayPlayer::onMediaPlayerEvent(MFP_EVENT_HEADER& event) {
    switch (event.eEventType) {
    case MFP_EVENT_TYPE_MEDIAITEM_SET: {
        if (FAILED(event.hrEvent)) {
            setup_.reports->report(PlayerReport::Failed, event.hrEvent);
            break;
        }
        setVolume(volume_);
        learnShape();
        fitVideoToWindow();
        if (const HRESULT played = play(); FAILED(played)) setup_.reports->report(PlayerReport::Failed, played);
        break;
    }
    case MFP_EVENT_TYPE_PLAY:
        if (FAILED(event.hrEvent)) {
            setup_.reports->report(PlayerReport::Failed, event.hrEvent);
            break;
        }
        if (!startedOnce_) {
            startedOnce_ = true;
            durationMs_ = std::max<std::int64_t>(readDurationMs(), 0);
            endWatch_.start(nowMs());
        } else {
            endWatch_.resume(nowMs());
        }
        playing_ = true;
        setup_.reports->report(PlayerReport::Playing, S_OK);
        break;
    case MFP_EVENT_TYPE_PAUSE:
        if (FAILED(event.hrEvent) || ended_) break;
        playing_ = false;
        setup_.reports->report(PlayerReport::Paused, S_OK);
        break;
    case MFP_EVENT_TYPE_PLAYBACK_ENDED:
        reportEnd();
        break;
    case MFP_EVENT_TYPE_ERROR:
        playing_ = false;
        setup_.reports->report(PlayerReport::Failed, event.hrEvent);
        break;
    default:
        break;
    }
}

void MfPlayPlayer::reportEnd() {
    if (ended_) return;
    ended_ = true;
    // Held just before its end, where it cannot hang (see kEndMarginMs).
    if (playing_ && player_) player_->Pause();
    playing_ = false;
    setup_.reports->report(PlayerReport::Ended, S_OK);
}

DWORD MfPlayPlayer::takeTurn() {
    if (!playing_) return INFINITE;
    fitVideoToWindow();
    return watchClock();
}

DWORD MfPlayPlayer::watchClock() {
    const std::int64_t position = positionMs();
    // The player's own end: its clock at or past the end, back at 0, or standing still.
    if (endWatch_.reachedEnd(position, durationMs_, nowMs())) {
        reportEnd();
        return INFINITE;
    }
    const auto period = static_cast<DWORD>(mfplay_timing::kClockWatchPeriodMs);
    if (position < 0 || durationMs_ <= 0) return period;
    const std::int64_t untilStop = durationMs_ - mfplay_timing::kEndMarginMs - position;
    if (untilStop <= 10) {
        reportEnd();
        return INFINITE;
    }
    return untilStop < mfplay_timing::kClockWatchPeriodMs ? static_cast<DWORD>(untilStop) : period;
}

void MfPlayPlayer::redraw() {
    fitVideoToWindow();
    if (player_) player_->UpdateVideo();  // repaints a paused picture (not done by Wine)
}

std::int64_t MfPlayPlayer::positionMs() {
    if (!player_ || !playRequested_) return -1;
    PROPVARIANT value;
    ::PropVariantInit(&value);
    const HRESULT result = player_->GetPosition(positionIn100ns(), &value);
    const std::int64_t position = readTime(result, value);
    return durationMs_ > 0 ? std::min(position, durationMs_) : position;
}

PlayerFacts MfPlayPlayer::facts() { return PlayerFacts{durationMs_, videoSize_}; }

std::int64_t MfPlayPlayer::readDurationMs() {
    if (!player_) return -1;
    PROPVARIANT value;
    ::PropVariantInit(&value);
    const HRESULT result = player_->GetDuration(positionIn100ns(), &value);
    return readTime(result, value);
}

void MfPlayPlayer::learnShape() {
    SIZE size{};
    SIZE aspect{};
    if (!player_ || FAILED(player_->GetNativeVideoSize(&size, &aspect))) return;
    videoSize_ = size;
    videoAspect_ = aspect;
}

void MfPlayPlayer::fitVideoToWindow() {
    if (!player_ || videoSize_.cx <= 0 || videoSize_.cy <= 0) return;
    RECT client{};
    if (!::GetClientRect(setup_.picture->window(), &client)) return;
    if (client.right == fittedTo_.cx && client.bottom == fittedTo_.cy) return;
    fittedTo_ = SIZE{client.right, client.bottom};
    const bool aspectKnown = videoAspect_.cx > 0 && videoAspect_.cy > 0;
    const MFVideoNormalizedRect source =
        cropForTarget(VideoShape{videoSize_, aspectKnown ? videoAspect_ : videoSize_}, fittedTo_);
    // The cropped part has the window's shape, so stretching it over the whole window
    // does not distort it.
    player_->SetAspectRatioMode(MFVideoARMode_None);
    player_->SetVideoSourceRect(&source);
    player_->UpdateVideo();
}

void MfPlayPlayer::shutDown() {
    if (events_) events_->detach();
    if (player_ && playRequested_) {
        // Only a playing player is paused. One that has run into its end is stopped, and
        // under Wine 8 a pause sets its video presenter going again, which the shut-down
        // then pulls its clock from under (a crash now and then).
        MFP_MEDIAPLAYER_STATE state = MFP_MEDIAPLAYER_STATE_EMPTY;
        if (SUCCEEDED(player_->GetState(&state)) && state == MFP_MEDIAPLAYER_STATE_PLAYING) player_->Pause();
        // Shutting down a player whose last request has not taken effect can crash
        // Media Foundation.
        pumpMessagesFor(static_cast<unsigned long>(mfplay_timing::kPauseSettleMs));
    }
    if (player_) player_->Shutdown();
    if (source_) source_->Shutdown();
    player_.Reset();
    source_.Reset();
    events_.Reset();
    playing_ = false;
}
