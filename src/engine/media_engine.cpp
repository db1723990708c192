#include "engine/media_engine.h"

#include "engine/media_crop.h"
#include "engine/media_source_resolution.h"
#include "util/ansi_text.h"
#include "util/trace.h"

#include <evr.h>
#include <mferror.h>

#include <algorithm>

using Microsoft::WRL::ComPtr;

namespace {

constexpr UINT kWatchPeriodMs = 200;
constexpr UINT kClosingPeriodMs = 50;
// Playback stops this long before the end of the file and the end is reported then:
// letting Media Foundation run into the end can deadlock its video renderer under
// Wine 8, and the missing frames are not noticed.
constexpr std::int64_t kEndMarginMs = 120;
// A file that has not started playing by then never will (a stalled open).
constexpr std::int64_t kOpenTimeoutMs = 20000;
// Media Foundation under Wine 8 accepts a resume request and never carries it out; a
// resume that is not confirmed by then restarts the video instead.
constexpr std::int64_t kResumeTimeoutMs = 1200;
constexpr std::int64_t kHundredNanosecondsPerMs = 10000;

// MFP_POSITIONTYPE_100NS is GUID_NULL; naming it avoids linking the MFPlay GUID library.
const GUID& positionIn100ns() { return GUID_NULL; }

std::int64_t nowMs() { return static_cast<std::int64_t>(::GetTickCount64()); }

std::int64_t readTime(HRESULT result, PROPVARIANT& value) {
    std::int64_t ms = -1;
    if (SUCCEEDED(result) && (value.vt == VT_I8 || value.vt == VT_UI8)) ms = value.hVal.QuadPart / kHundredNanosecondsPerMs;
    ::PropVariantClear(&value);
    return ms;
}

}  // namespace

std::shared_ptr<MediaEngine> MediaEngine::create(HWND parent, const RECT& bounds, APlayerNotify notify) {
    std::shared_ptr<MediaEngine> engine(new MediaEngine(notify));
    engine->window_ = createVideoWindow(parent, bounds, engine.get());
    if (!engine->window_) return nullptr;
    engine->windowForOtherThreads_ = engine->window_.get();
    return engine;
}

MediaEngine::MediaEngine(APlayerNotify notify) : notify_(notify), ownerThread_(::GetCurrentThreadId()) {
    apartment_.emplace();
}

MediaEngine::~MediaEngine() {
    if (::GetCurrentThreadId() == ownerThread_) {
        destroy();
        return;
    }
    // The owning thread ended without destroying the engine: its window and apartment
    // went with it, and its sessions are closed where they cannot block anyone.
    if (!destroyed_) {
        if (session_) closingSessions_.push_back(std::move(session_));
        for (std::unique_ptr<PlaybackSession>& session : closingSessions_) session->closeOnItsOwnThread();
        window_.release();
        if (apartment_) apartment_->abandon();
    }
}

bool MediaEngine::runOnOwnerThread(const std::function<void()>& task) {
    if (::GetCurrentThreadId() == ownerThread_) {
        task();
        return true;
    }
    return runOnVideoWindowThread(windowForOtherThreads_, task);
}

void MediaEngine::open(const std::string& path) {
    if (destroyed_) return;
    retireSession();
    pauseWanted_ = false;
    resumeAsked_ = false;
    seekAfterStartMs_ = 0;
    currentPath_ = widenAnsi(path);
    if (!startSession()) {
        failToOpen(E_FAIL);
        return;
    }
    changeState(APLAYER_OPENING);
}

void MediaEngine::close() {
    if (destroyed_) return;
    retireSession();
    currentPath_.clear();
    pauseWanted_ = false;
    resumeAsked_ = false;
    showIdlePicture();
    changeState(APLAYER_IDLE);
}

void MediaEngine::play() {
    if (destroyed_) return;
    switch (state_) {
    case APLAYER_PAUSED:
        resume();
        break;
    case APLAYER_PAUSING:
        if (pauseWanted_) {
            // The pause was only wished for: the player has not confirmed playing yet.
            pauseWanted_ = false;
            changeState(hasPlayed_ ? APLAYER_PLAY_STARTING : APLAYER_OPENING);
        } else {
            resume();  // the player queues this behind the pause under way
        }
        break;
    case APLAYER_IDLE:
        if (session_ || currentPath_.empty()) break;
        // The video has ended (or failed to open): play it again from the start.
        seekAfterStartMs_ = 0;
        if (startSession()) changeState(APLAYER_OPENING);
        else failToOpen(E_FAIL);
        break;
    default:
        break;
    }
}

void MediaEngine::pause() {
    if (destroyed_) return;
    switch (state_) {
    case APLAYER_PLAYING:
        pausedPositionMs_ = std::max<std::int64_t>(readPositionMs(), 0);
        if (SUCCEEDED(player()->Pause())) changeState(APLAYER_PAUSING);
        break;
    case APLAYER_OPENING:
    case APLAYER_PLAY_STARTING:
        pauseWanted_ = true;
        changeState(APLAYER_PAUSING);
        break;
    default:
        break;
    }
}

void MediaEngine::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    retireSession();
    closeSettledSessions(true);
    if (window_) {
        for (VideoWindowTimer timer : {VideoWindowTimer::Watch, VideoWindowTimer::NearEnd, VideoWindowTimer::Closing}) {
            stopVideoWindowTimer(window_.get(), timer);
        }
        detachVideoWindow(window_.get());
        window_.reset();
    }
    logo_.reset();
    config_.clear();
    apartment_.reset();
}

int MediaEngine::positionMs() {
    std::int64_t position = readPositionMs();
    if (position < 0) return 0;
    if (durationMs_ > 0) position = std::min(position, durationMs_);
    return static_cast<int>(position);
}

void MediaEngine::setPositionMs(int positionMs) {
    if (destroyed_ || !player() || !hasPlayed_) return;
    std::int64_t target = std::max(positionMs, 0);
    if (durationMs_ > 0) target = std::min(target, durationMs_);
    PROPVARIANT value;
    ::PropVariantInit(&value);
    value.vt = VT_I8;
    value.hVal.QuadPart = target * kHundredNanosecondsPerMs;
    // MFPlay under Wine 8 does not seek (E_NOTIMPL): the video then plays on.
    if (SUCCEEDED(player()->SetPosition(positionIn100ns(), &value))) endWatch_.seeked(target, nowMs());
}

int MediaEngine::videoWidth() {
    if (videoSize_.cx <= 0) learnVideoShape();
    return static_cast<int>(videoSize_.cx);
}

int MediaEngine::videoHeight() {
    if (videoSize_.cy <= 0) learnVideoShape();
    return static_cast<int>(videoSize_.cy);
}

void MediaEngine::setVolume(int volume) {
    volume_ = std::clamp(volume, 0, 100);
    applyVolume();
}

void MediaEngine::setConfig(int number, std::string value) { config_[number] = std::move(value); }

const char* MediaEngine::config(int number) const {
    const auto found = config_.find(number);
    return found == config_.end() ? "" : found->second.c_str();
}

void MediaEngine::setLogo(HBITMAP logo) {
    if (logo == logo_.get()) return;
    logo_.reset(logo);
    if (window_) ::InvalidateRect(window_.get(), nullptr, FALSE);
}

// --- Player events ------------------------------------------------------------

void MediaEngine::onMediaPlayerEvent(MFP_EVENT_HEADER& event) {
    // The notification routine may destroy the engine; stay alive until this returns.
    const std::shared_ptr<MediaEngine> keepAlive = weak_from_this().lock();
    if (!keepAlive || destroyed_ || !session_) return;
    switch (event.eEventType) {
    case MFP_EVENT_TYPE_MEDIAITEM_SET:
        onItemSet(event.hrEvent);
        break;
    case MFP_EVENT_TYPE_PLAY:
        onPlaying(event.hrEvent);
        break;
    case MFP_EVENT_TYPE_PAUSE:
        onPaused(event.hrEvent);
        break;
    case MFP_EVENT_TYPE_PLAYBACK_ENDED:
        finishPlayback(true);
        break;
    case MFP_EVENT_TYPE_ERROR:
        if (hasPlayed_) {
            traceFailure(L"playing " + currentPath_, event.hrEvent);
            finishPlayback(true);
        } else {
            failToOpen(event.hrEvent);
        }
        break;
    default:
        break;
    }
}

void MediaEngine::onSourceOpened(UINT_PTR sessionId, IMFMediaSource* source) {
    ComPtr<IMFMediaSource> opened;
    opened.Attach(source);
    const std::shared_ptr<MediaEngine> keepAlive = weak_from_this().lock();
    if (!keepAlive || destroyed_ || !session_ || session_->id() != sessionId) {
        discardResolvedSource(opened.Detach());  // opened for a file that was replaced meanwhile
        return;
    }
    if (!opened) failToOpen(MF_E_UNSUPPORTED_BYTESTREAM_TYPE);
    else if (!session_->useSource(std::move(opened))) failToOpen(E_FAIL);
}

void MediaEngine::onItemSet(HRESULT result) {
    if (FAILED(result)) {
        failToOpen(result);
        return;
    }
    applyVolume();
    learnVideoShape();
    fitVideoToWindow();
    if (const HRESULT played = session_->play(); FAILED(played)) failToOpen(played);
}

void MediaEngine::onPlaying(HRESULT result) {
    if (FAILED(result)) {
        if (hasPlayed_) restartWhereItPaused();
        else failToOpen(result);
        return;
    }
    const std::int64_t now = nowMs();
    resumeAsked_ = false;
    if (!hasPlayed_) {
        hasPlayed_ = true;
        durationMs_ = std::max<std::int64_t>(readDurationMs(), 0);
        learnVideoShape();
        fitVideoToWindow();
        endWatch_.start(now);
        if (seekAfterStartMs_ > 0) setPositionMs(static_cast<int>(seekAfterStartMs_));
        seekAfterStartMs_ = 0;
    } else {
        endWatch_.resume(now);
    }
    if (pauseWanted_) {
        pauseWanted_ = false;
        pausedPositionMs_ = std::max<std::int64_t>(readPositionMs(), 0);
        if (SUCCEEDED(player()->Pause())) return;  // stays "pausing" until the player confirms
    }
    changeState(APLAYER_PLAYING);
}

void MediaEngine::onPaused(HRESULT result) {
    if (SUCCEEDED(result) && state_ == APLAYER_PAUSING) changeState(APLAYER_PAUSED);
}

// --- Window events --------------------------------------------------------------

void MediaEngine::onVideoWindowTimer(VideoWindowTimer timer) {
    const std::shared_ptr<MediaEngine> keepAlive = weak_from_this().lock();
    if (!keepAlive || destroyed_) return;
    switch (timer) {
    case VideoWindowTimer::Closing:
        closeSettledSessions(false);
        break;
    case VideoWindowTimer::NearEnd:
        stopVideoWindowTimer(window_.get(), VideoWindowTimer::NearEnd);
        watchPlayback();
        break;
    case VideoWindowTimer::Watch:
        watchPlayback();
        break;
    }
}

void MediaEngine::watchPlayback() {
    if (!session_) return;
    const std::int64_t now = nowMs();
    if (!hasPlayed_ && now - openedAtMs_ > kOpenTimeoutMs) {
        session_->markUnreliable();
        failToOpen(HRESULT_FROM_WIN32(ERROR_TIMEOUT));
        return;
    }
    if (resumeAsked_ && now - resumeAskedAtMs_ > kResumeTimeoutMs) {
        resumeNeedsRestart_ = true;
        session_->markUnreliable();
        restartWhereItPaused();
        return;
    }
    if (state_ != APLAYER_PLAYING) return;

    const std::int64_t position = readPositionMs();
    // The player's own end (its clock at or past the end, back at 0, or standing still).
    if (endWatch_.reachedEnd(position, durationMs_, now)) {
        finishPlayback(true);
        return;
    }
    if (position < 0 || durationMs_ <= 0) return;
    const std::int64_t untilStop = durationMs_ - kEndMarginMs - position;
    if (untilStop <= 10) {
        finishPlayback(false);
    } else if (untilStop < kWatchPeriodMs) {
        startVideoWindowTimer(window_.get(), VideoWindowTimer::NearEnd, static_cast<UINT>(untilStop));
    }
}

void MediaEngine::closeSettledSessions(bool waitForAll) {
    std::int64_t now = nowMs();
    if (waitForAll) {
        // Closing a session whose pause has not taken effect can crash Media Foundation
        // under Wine: give the pauses their time.
        while (std::any_of(closingSessions_.begin(), closingSessions_.end(),
                           [&](const auto& session) { return !session->unreliable() && !session->settled(now); })) {
            ::Sleep(10);
            now = nowMs();
        }
    }
    for (auto session = closingSessions_.begin(); session != closingSessions_.end();) {
        if ((*session)->unreliable()) {
            (*session)->closeOnItsOwnThread();
        } else if ((*session)->settled(now)) {
            (*session)->close();
        } else {
            ++session;
            continue;
        }
        session = closingSessions_.erase(session);
    }
    if (closingSessions_.empty() && window_) stopVideoWindowTimer(window_.get(), VideoWindowTimer::Closing);
}

void MediaEngine::onVideoWindowResized() {
    if (session_ && hasPlayed_) fitVideoToWindow();
}

bool MediaEngine::playerDrawsPicture() const { return session_ && hasPlayed_; }

void MediaEngine::onVideoExposed() {
    if (player()) player()->UpdateVideo();  // repaints a paused picture (not done by Wine)
}

// --- Sessions and states -------------------------------------------------------------

bool MediaEngine::startSession() {
    if (!window_) return false;
    session_ = PlaybackSession::open(currentPath_, window_.get(), sourceOpenedMessage(), nextSessionId_++, this);
    if (!session_) return false;
    hasPlayed_ = false;
    openedAtMs_ = nowMs();
    updateWatchTimer();
    return true;
}

void MediaEngine::retireSession() {
    if (session_) {
        session_->quiesce(nowMs());
        closingSessions_.push_back(std::move(session_));
        if (window_) startVideoWindowTimer(window_.get(), VideoWindowTimer::Closing, kClosingPeriodMs);
    }
    hasPlayed_ = false;
    durationMs_ = 0;
    videoSize_ = {};
    videoAspect_ = {};
    if (window_) stopVideoWindowTimer(window_.get(), VideoWindowTimer::NearEnd);
    updateWatchTimer();
}

void MediaEngine::failToOpen(HRESULT why) {
    traceFailure(L"opening " + currentPath_, why);
    retireSession();
    pauseWanted_ = false;
    resumeAsked_ = false;
    showIdlePicture();
    changeState(APLAYER_IDLE);
}

void MediaEngine::finishPlayback(bool endReachedByPlayer) {
    // The session goes with the first sign of the end, so later signs find none.
    if (!session_) return;
    if (endReachedByPlayer) session_->markUnreliable();
    retireSession();
    pauseWanted_ = false;
    resumeAsked_ = false;
    showIdlePicture();
    changeState(APLAYER_ENDED);
    // The routine may have opened another file or destroyed the engine meanwhile.
    if (destroyed_ || state_ != APLAYER_ENDED) return;
    changeState(APLAYER_IDLE);
}

void MediaEngine::resume() {
    if (!session_) return;
    if (resumeNeedsRestart_ || FAILED(player()->Play())) {
        restartWhereItPaused();
    } else {
        resumeAsked_ = true;
        resumeAskedAtMs_ = nowMs();
    }
    if (!destroyed_ && state_ != APLAYER_IDLE) changeState(APLAYER_PLAY_STARTING);
}

void MediaEngine::restartWhereItPaused() {
    // A fresh session for the same file, moved to where the old one paused when the
    // system can seek (Wine cannot: the video then starts over).
    resumeAsked_ = false;
    const std::int64_t position = pausedPositionMs_;
    retireSession();
    seekAfterStartMs_ = position;
    if (!startSession()) failToOpen(E_FAIL);
}

void MediaEngine::changeState(int newState) {
    const int previous = state_;
    if (previous == newState) return;
    state_ = newState;
    updateWatchTimer();
    if (notify_) notify_(previous, newState);
}

void MediaEngine::updateWatchTimer() {
    if (!window_) return;
    if (session_ && state_ != APLAYER_PAUSED) startVideoWindowTimer(window_.get(), VideoWindowTimer::Watch, kWatchPeriodMs);
    else stopVideoWindowTimer(window_.get(), VideoWindowTimer::Watch);
}

void MediaEngine::learnVideoShape() {
    SIZE size{};
    SIZE aspect{};
    if (!player() || FAILED(player()->GetNativeVideoSize(&size, &aspect))) return;
    videoSize_ = size;
    videoAspect_ = aspect;
}

void MediaEngine::fitVideoToWindow() {
    if (!player() || !window_ || videoSize_.cx <= 0 || videoSize_.cy <= 0) return;
    RECT client{};
    if (!::GetClientRect(window_.get(), &client)) return;
    const bool aspectKnown = videoAspect_.cx > 0 && videoAspect_.cy > 0;
    const NormalizedRect crop = centerCropSource(aspectKnown ? videoAspect_.cx : videoSize_.cx,
                                                 aspectKnown ? videoAspect_.cy : videoSize_.cy, client.right,
                                                 client.bottom);
    // The cropped part has the window's shape, so stretching it over the whole window
    // does not distort it.
    player()->SetAspectRatioMode(MFVideoARMode_None);
    const MFVideoNormalizedRect source{static_cast<float>(crop.left), static_cast<float>(crop.top),
                                       static_cast<float>(crop.right), static_cast<float>(crop.bottom)};
    player()->SetVideoSourceRect(&source);
    player()->UpdateVideo();
}

void MediaEngine::applyVolume() {
    // MFPlay under Wine 8 has no volume (E_NOTIMPL); the value is kept all the same.
    if (player()) player()->SetVolume(static_cast<float>(volume_) / 100.0f);
}

std::int64_t MediaEngine::readPositionMs() {
    if (!player() || !hasPlayed_) return -1;
    PROPVARIANT value;
    ::PropVariantInit(&value);
    const HRESULT result = player()->GetPosition(positionIn100ns(), &value);
    return readTime(result, value);
}

std::int64_t MediaEngine::readDurationMs() {
    if (!player()) return -1;
    PROPVARIANT value;
    ::PropVariantInit(&value);
    const HRESULT result = player()->GetDuration(positionIn100ns(), &value);
    return readTime(result, value);
}

void MediaEngine::showIdlePicture() {
    if (window_) ::InvalidateRect(window_.get(), nullptr, FALSE);
}
