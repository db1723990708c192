/*
 * Turns requests and events into steps of the phase function and carries out the commands each
 * step returns. A request first records what the step needs, such as the path and the file flag,
 * then enters the handling loop, which runs until no command yields a further event. Sessions
 * start and retire through those commands, and a retired one goes to the closer. The window
 * doubles as the sign of life: without it, requests and the loop do nothing.
 */
#include "engine/media_engine.h"

#include "core/wine_playback_timings.h"
#include "util/ansi_text.h"
#include "util/trace.h"

#include <algorithm>

// The phase function keeps its own state codes, so a mismatch with the public ones stops the
// build.
static_assert(engine_state::kIdle == APLAYER_IDLE && engine_state::kOpening == APLAYER_OPENING &&
              engine_state::kPausing == APLAYER_PAUSING && engine_state::kPaused == APLAYER_PAUSED &&
              engine_state::kPlayStarting == APLAYER_PLAY_STARTING && engine_state::kPlaying == APLAYER_PLAYING &&
              engine_state::kEnded == APLAYER_ENDED);

namespace {

std::int64_t nowMs() { return static_cast<std::int64_t>(::GetTickCount64()); }

}  // namespace

std::shared_ptr<MediaEngine> MediaEngine::create(HWND parent, const RECT& bounds, APlayerNotify notify) {
    std::shared_ptr<MediaEngine> engine(new MediaEngine(notify));
    engine->window_ = createVideoWindow(parent, bounds, engine.get());
    // The closer does not exist yet, but the destructor's call to destroy returns at once without
    // a window and never touches it.
    if (!engine->window_) return nullptr;
    engine->windowForOtherThreads_ = engine->window_.get();
    engine->closer_.emplace(engine->window_.get(), sessionClosedMessage());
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
    // went with it. The session still closes on a thread of its own and, finding no
    // window to come back to, is released there.
    if (window_) {
        if (session_ && closer_) closer_->close(std::move(session_));
        // Gives up the handle without destroying the window, since Windows lets only the owning
        // thread do that.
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

// --- Requests -----------------------------------------------------------------------

void MediaEngine::open(const std::string& path) {
    if (!window_) return;
    currentPath_ = widenAnsi(path);
    facts_.hasFile = true;
    handle(EngineEvent::OpenRequested);
}

void MediaEngine::close() {
    if (!window_) return;
    currentPath_.clear();
    facts_.hasFile = false;
    handle(EngineEvent::CloseRequested);
}

void MediaEngine::play() {
    if (window_) handle(EngineEvent::PlayRequested);
}

void MediaEngine::pause() {
    if (window_) handle(EngineEvent::PauseRequested);
}

void MediaEngine::destroy() {
    if (!window_) return;
    // Nothing more is reported: the window stops delivering before anything else.
    detachVideoWindow(window_.get());
    for (VideoWindowTimer timer : {VideoWindowTimer::ClockWatch, VideoWindowTimer::NearEnd, VideoWindowTimer::Deadline}) {
        stopVideoWindowTimer(window_.get(), timer);
    }
    retireSession();
    closer_->waitForClosings(static_cast<DWORD>(wine_timing::kCloseWaitMs));
    window_.reset();
    phase_ = EnginePhase::Idle;
    logo_.reset();
    config_.clear();
    // Goes last, because COM objects must be released before their apartment is left.
    apartment_.reset();
}

// --- Events in, commands out ------------------------------------------------------------

void MediaEngine::handle(EngineEvent event) {
    while (window_) {
        const EngineStep step = engineStep(phase_, event, facts_);
        const bool phaseEntered = step.phase != phase_;
        phase_ = step.phase;
        // A command that fails at once gives an event of its own, handled next.
        std::optional<EngineEvent> followUp;
        bool sessionStarted = false;
        for (EngineCommand command : step.commands) {
            sessionStarted = sessionStarted || command == EngineCommand::StartSession;
            const std::optional<EngineEvent> result = carryOut(command);
            // Only the first failure of a step is followed up; its remaining commands still run,
            // and its reports are posted before the follow-up is handled.
            if (result && !followUp) followUp = result;
        }
        for (const EngineStateChange& change : step.reports) {
            if (!postStateChange(window_.get(), change.previous, change.next)) {
                traceLastError(L"reporting a playback state change");
            }
        }
        // A new session counts as entering the phase even when the phase stays the same, so a
        // newly opened file gets its own deadline.
        followPhaseWithTimers(phaseEntered || sessionStarted);
        if (!followUp) return;
        event = *followUp;
    }
}

std::optional<EngineEvent> MediaEngine::carryOut(EngineCommand command) {
    switch (command) {
    case EngineCommand::RetireSession:
        retireSession();
        break;
    case EngineCommand::StartSession:
        return startSession();
    case EngineCommand::UseSource:
        if (!session_) break;
        if (const HRESULT used = session_->useSource(std::move(openedSource_)); FAILED(used)) {
            lastFailure_ = used;
            return EngineEvent::PlayerFailed;
        }
        break;
    case EngineCommand::Play:
        // A missing session counts as a failure to play and becomes an event, while a failed pause
        // is only traced.
        if (const HRESULT played = session_ ? session_->play() : E_UNEXPECTED; FAILED(played)) {
            lastFailure_ = played;
            return EngineEvent::PlayFailed;
        }
        break;
    case EngineCommand::Pause:
        if (const HRESULT paused = session_ ? session_->pause() : E_UNEXPECTED; FAILED(paused)) {
            traceFailure(L"pausing " + currentPath_, paused);
        }
        break;
    case EngineCommand::RememberPosition:
        // A negative reading is stored as 0, and for 0 the later seek is skipped.
        pausedPositionMs_ = std::max<std::int64_t>(readPositionMs(), 0);
        break;
    case EngineCommand::BeginPlayThrough:
        beginPlayThrough();
        break;
    case EngineCommand::ContinuePlayThrough:
        // Keeps the playing time counted so far and leaves the pause out: after 10000 ms of
        // counted play and a 60000 ms pause, the count is still 10000.
        endWatch_.resume(nowMs());
        break;
    case EngineCommand::SeekToRememberedPosition:
        if (pausedPositionMs_ > 0) setPositionMs(static_cast<int>(pausedPositionMs_));
        break;
    case EngineCommand::LearnResumeRestarts:
        // Opening or closing a file leaves this fact set, so it carries over to later files.
        facts_.resumeRestarts = true;
        break;
    case EngineCommand::ReportFailure:
        traceFailure(L"playing " + currentPath_, lastFailure_);
        break;
    }
    return std::nullopt;
}

void MediaEngine::followPhaseWithTimers(bool phaseEntered) {
    if (!window_) return;
    HWND window = window_.get();
    if (phase_ == EnginePhase::Playing) {
        if (phaseEntered) {
            startVideoWindowTimer(window, VideoWindowTimer::ClockWatch,
                                  static_cast<UINT>(wine_timing::kClockWatchPeriodMs));
        }
    } else {
        stopVideoWindowTimer(window, VideoWindowTimer::ClockWatch);
        stopVideoWindowTimer(window, VideoWindowTimer::NearEnd);
    }
    // A step that keeps the phase leaves the deadline running, so further events cannot push it
    // back.
    if (!phaseEntered) return;
    if (isOpeningPhase(phase_)) {
        startVideoWindowTimer(window, VideoWindowTimer::Deadline, static_cast<UINT>(wine_timing::kOpenTimeoutMs));
    } else if (phase_ == EnginePhase::Resuming) {
        startVideoWindowTimer(window, VideoWindowTimer::Deadline, static_cast<UINT>(wine_timing::kResumeTimeoutMs));
    } else {
        stopVideoWindowTimer(window, VideoWindowTimer::Deadline);
    }
}

std::optional<EngineEvent> MediaEngine::startSession() {
    // The number moves on even when opening fails. If session 1 is replaced by session 2, a source
    // arriving late for 1 no longer matches and is discarded.
    session_ = PlaybackSession::open(currentPath_, window_.get(), sourceOpenedMessage(), nextSessionId_++, this);
    if (session_) return std::nullopt;
    lastFailure_ = currentPath_.empty() ? E_INVALIDARG : E_FAIL;
    return EngineEvent::PlayerFailed;
}

void MediaEngine::retireSession() {
    if (session_) closer_->close(std::move(session_));
    // Drops a source that was opened but not yet handed to the session.
    openedSource_.Reset();
    durationMs_ = 0;
    videoSize_ = {};
    videoAspect_ = {};
    showIdlePicture();
}

void MediaEngine::beginPlayThrough() {
    // With a duration of 0 the clock watch finds no end, which leaves the end to the player's own
    // event.
    durationMs_ = std::max<std::int64_t>(readDurationMs(), 0);
    learnVideoShape();
    fitVideoToWindow();
    endWatch_.start(nowMs());
}
