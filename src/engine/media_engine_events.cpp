// The engine's ears: the current player's events, its opened source, its window's
// timers and paint needs, each turned into an event of the phase function.

#include "engine/media_engine.h"

#include "core/wine_playback_timings.h"
#include "engine/media_source_resolution.h"

#include <mferror.h>

using Microsoft::WRL::ComPtr;

namespace {

std::int64_t nowMs() { return static_cast<std::int64_t>(::GetTickCount64()); }

}  // namespace

void MediaEngine::onMediaPlayerEvent(MFP_EVENT_HEADER& event) {
    switch (event.eEventType) {
    case MFP_EVENT_TYPE_MEDIAITEM_SET:
        if (FAILED(event.hrEvent)) {
            lastFailure_ = event.hrEvent;
            handle(EngineEvent::PlayerFailed);
            break;
        }
        applyVolume();
        learnVideoShape();
        fitVideoToWindow();
        handle(EngineEvent::ItemSet);
        break;
    case MFP_EVENT_TYPE_PLAY:
        lastFailure_ = event.hrEvent;
        handle(SUCCEEDED(event.hrEvent) ? EngineEvent::PlayerPlaying : EngineEvent::PlayFailed);
        break;
    case MFP_EVENT_TYPE_PAUSE:
        if (SUCCEEDED(event.hrEvent)) handle(EngineEvent::PlayerPaused);
        break;
    case MFP_EVENT_TYPE_PLAYBACK_ENDED:
        handle(EngineEvent::PlayerEnded);
        break;
    case MFP_EVENT_TYPE_ERROR:
        lastFailure_ = event.hrEvent;
        handle(EngineEvent::PlayerFailed);
        break;
    default:
        break;
    }
}

void MediaEngine::onSourceOpened(UINT_PTR sessionId, IMFMediaSource* source) {
    ComPtr<IMFMediaSource> opened;
    opened.Attach(source);
    if (!session_ || session_->id() != sessionId) {
        discardResolvedSource(opened.Detach());  // opened for a file that was replaced meanwhile
        return;
    }
    if (!opened) {
        lastFailure_ = MF_E_UNSUPPORTED_BYTESTREAM_TYPE;
        handle(EngineEvent::PlayerFailed);
        return;
    }
    openedSource_ = std::move(opened);
    handle(EngineEvent::SourceOpened);
}

void MediaEngine::onVideoWindowTimer(VideoWindowTimer timer) {
    switch (timer) {
    case VideoWindowTimer::Deadline:
        stopVideoWindowTimer(window_.get(), VideoWindowTimer::Deadline);
        lastFailure_ = HRESULT_FROM_WIN32(ERROR_TIMEOUT);
        handle(phase_ == EnginePhase::Resuming ? EngineEvent::ResumeTimedOut : EngineEvent::OpenTimedOut);
        break;
    case VideoWindowTimer::NearEnd:
        stopVideoWindowTimer(window_.get(), VideoWindowTimer::NearEnd);
        watchClock();
        break;
    case VideoWindowTimer::ClockWatch:
        watchClock();
        break;
    }
}

void MediaEngine::watchClock() {
    if (phase_ != EnginePhase::Playing) return;
    const std::int64_t position = readPositionMs();
    // The player's own end: its clock at or past the end, back at 0, or standing still.
    if (endWatch_.reachedEnd(position, durationMs_, nowMs())) {
        handle(EngineEvent::ClockAtEnd);
        return;
    }
    if (position < 0 || durationMs_ <= 0) return;
    const std::int64_t untilStop = durationMs_ - wine_timing::kEndMarginMs - position;
    if (untilStop <= 10) {
        handle(EngineEvent::ClockAtEnd);
    } else if (untilStop < wine_timing::kClockWatchPeriodMs) {
        startVideoWindowTimer(window_.get(), VideoWindowTimer::NearEnd, static_cast<UINT>(untilStop));
    }
}

void MediaEngine::onVideoWindowResized() {
    if (playerDrawsPicture()) fitVideoToWindow();
}

bool MediaEngine::playerDrawsPicture() const {
    // From the player's first picture on, while it has one.
    return session_ && !isOpeningPhase(phase_) && phase_ != EnginePhase::Idle;
}

void MediaEngine::onVideoExposed() {
    if (player()) player()->UpdateVideo();  // repaints a paused picture (not done by Wine)
}

void MediaEngine::showIdlePicture() {
    if (window_) ::InvalidateRect(window_.get(), nullptr, FALSE);
}
