#include "engine/engine_instance.h"

#include "engine/outputs/frame_output.h"
#include "engine/outputs/idle_picture.h"
#include "engine/outputs/video_window_dc.h"
#include "util/ansi_text.h"
#include "util/file_io.h"
#include "util/tick_count.h"
#include "util/trace.h"

#include <algorithm>
#include <utility>

// The state numbers leave the engine untranslated, so both lists must agree; changing one alone
// stops the build.
static_assert(engine_state::kIdle == APLAYER_IDLE && engine_state::kOpening == APLAYER_OPENING &&
              engine_state::kPausing == APLAYER_PAUSING && engine_state::kPaused == APLAYER_PAUSED &&
              engine_state::kPlayStarting == APLAYER_PLAY_STARTING && engine_state::kPlaying == APLAYER_PLAYING &&
              engine_state::kEnded == APLAYER_ENDED);

namespace {

constexpr UINT kIdleRepaintDelayMs = 150;
// An engine fallen idle after an end or a failure holds the last frame this long at
// least: the caller, told of it, opens the next file in its notification. (The timer
// comes only once the notifications posted before it have been handled.)
constexpr UINT kIdleSettleMs = 150;
// The next file is made ready when it is due within this much of its time.
constexpr std::int64_t kNextDueSlackMs = 50;

// Keeps a setting within the range of Windows timers: 0 becomes 10, and a value too large for 32
// bits is cut instead of wrapping round.
UINT milliseconds(std::int64_t ms) { return static_cast<UINT>(std::clamp<std::int64_t>(ms, USER_TIMER_MINIMUM, 0x7FFFFFFF)); }

// A video window made beside `model` is made fit for the host as the model was (a
// layered window in the shell of 24H2), and put right behind `above`.
void fitLike(HWND window, HWND model, HWND above) {
    if (const LONG_PTR layered = ::GetWindowLongPtrW(model, GWL_EXSTYLE) & WS_EX_LAYERED) {
        ::SetWindowLongPtrW(window, GWL_EXSTYLE, ::GetWindowLongPtrW(window, GWL_EXSTYLE) | layered);
        ::SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
    }
    ::SetWindowPos(window, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

std::shared_ptr<EngineInstance> EngineInstance::create(HWND parent, const RECT& bounds, APlayerNotify notify,
                                                       const EngineOptions& options) {
    std::shared_ptr<EngineInstance> engine(new EngineInstance(notify, options));
    engine->window_ = createMessageWindow(engine.get());
    engine->video_ = createVideoWindow(parent, bounds, engine.get());
    if (!engine->window_ || !engine->video_) return nullptr;
    engine->windowForOtherThreads_ = engine->window_.get();
    engine->picture_ = engine->makePicture(engine->video_.get());
    engine->screens_.push_back(Screen{UniqueWindow(), engine->video_.get(), engine->picture_, true});
    engine->updateDrawnScreens();
    return engine;
}

EngineInstance::EngineInstance(APlayerNotify notify, const EngineOptions& options)
    : notify_(notify), options_(options), ownerThread_(::GetCurrentThreadId()) {}

EngineInstance::~EngineInstance() {
    if (::GetCurrentThreadId() == ownerThread_) {
        destroy();
        return;
    }
    // The owning thread ended without destroying the engine: its windows went with it.
    // The player is still let go; it ends on its own thread.
    for (Screen& screen : screens_) {
        screen.picture->close();
        screen.ownWindow.release();
    }
    next_.reset();
    session_.reset();
    video_.release();
    window_.release();
}

bool EngineInstance::runOnOwnerThread(const std::function<void()>& task) {
    // A call already on the owner thread, such as one from the notification routine, runs in
    // place.
    if (::GetCurrentThreadId() == ownerThread_) {
        task();
        return true;
    }
    return runOnVideoWindowThread(windowForOtherThreads_, task);
}

// --- Requests -----------------------------------------------------------------------

void EngineInstance::open(const std::string& path) {
    if (!window_) return;
    // Media Foundation opens the file with CreateFileW: a long path needs the form
    // without a length limit.
    currentPath_ = extendedLengthPath(widenAnsi(path));
    facts_.hasFile = true;
    // The file that went on from the end of the last one, as the caller opens it next.
    facts_.askedFileFollows = isFollowingPhase(status_.phase) && session_ && currentPath_ == sessionPath_;
    // What follows the file asked for is the caller's to say anew.
    nextPath_.clear();
    nextTried_ = false;
    handle(EngineEvent::OpenRequested);
}

void EngineInstance::setNext(const std::string& path) {
    if (!window_) return;
    const std::wstring next = path.empty() ? std::wstring() : extendedLengthPath(widenAnsi(path));
    if (next == nextPath_) return;
    nextPath_ = next;
    // A player made ready for this very file (named again after an open that is still
    // wished for) serves it.
    nextTried_ = status_.nextPrepared && nextSessionPath_ == nextPath_;
    if (status_.nextPrepared && !nextTried_) handle(EngineEvent::NextWithdrawn);
    scheduleNext();
}

void EngineInstance::close() {
    if (!window_) return;
    currentPath_.clear();
    facts_.hasFile = false;
    nextPath_.clear();
    nextTried_ = false;
    handle(EngineEvent::CloseRequested);
}

void EngineInstance::play() {
    if (window_) handle(EngineEvent::PlayRequested);
}

void EngineInstance::pause() {
    if (window_) handle(EngineEvent::PauseRequested);
}

void EngineInstance::destroy() {
    if (!window_) return;
    // Nothing more is reported: the window stops delivering before anything else.
    detachVideoWindow(window_.get());
    for (VideoWindowTimer timer : {VideoWindowTimer::Deadline, VideoWindowTimer::ClockWatch, VideoWindowTimer::Repaint,
                                   VideoWindowTimer::WishPatience, VideoWindowTimer::NextDue,
                                   VideoWindowTimer::IdleSettle}) {
        stopVideoWindowTimer(window_.get(), timer);
    }
    for (Screen& screen : screens_) {
        detachVideoWindow(screen.window);
        screen.picture->close();
    }
    next_.reset();
    retireSession();
    screens_.clear();
    video_.reset();
    window_.reset();
    status_ = EngineStatus{};
    logo_.reset();
    config_.clear();
}

int EngineInstance::positionMs() const {
    // A file wished for starts at its beginning; the one still playing is on its way out.
    if (!filePlays() || status_.openWished) return 0;
    std::int64_t position = std::max<std::int64_t>(session_->facts().positionMs, 0);
    if (durationMs_ > 0) position = std::min(position, durationMs_);
    return static_cast<int>(position);
}

void EngineInstance::setPositionMs(int positionMs) {
    if (!filePlays() || status_.openWished) return;
    std::int64_t target = std::max(positionMs, 0);
    if (durationMs_ > 0) target = std::min(target, durationMs_);
    session_->seek(target);
    watchedPositionMs_ = -1;  // the clock jumps: that is no stall
}

void EngineInstance::setVolume(int volume) {
    volume_ = std::clamp(volume, 0, 100);
    if (session_) session_->setVolume(volume_);
    updateSuccession();
}

void EngineInstance::setConfig(int number, std::string value) { config_[number] = std::move(value); }

const char* EngineInstance::config(int number) const {
    const auto found = config_.find(number);
    // Looked up with find, so that asking for an unset number adds no entry.
    return found == config_.end() ? "" : found->second.c_str();
}

void EngineInstance::setLogo(HBITMAP logo) {
    if (logo == logo_.get()) return;
    logo_.reset(logo);
    if (video_) ::InvalidateRect(video_.get(), nullptr, FALSE);
}

bool EngineInstance::moveInto(HWND parent, const RECT& bounds) {
    if (!window_) return false;
    UniqueWindow made = createVideoWindow(parent, bounds, this);
    if (!made) return false;
    // The further screens lived in the old parent too; placed again, they come back.
    while (screens_.size() > 1) removeLastScreen();
    UniqueWindow old = std::move(video_);
    if (old) detachVideoWindow(old.get());
    video_ = std::move(made);
    screens_.front().window = video_.get();
    picture_->moveTo(video_.get());
    giveStartingPath(*picture_);
    old.reset();
    updateDrawnScreens();
    if (session_) session_->redraw();  // the playing picture at once, also while paused
    return true;
}

// --- Events in, commands out ------------------------------------------------------------

void EngineInstance::handle(EngineEvent event) {
    while (window_) {
        const EngineStep step = engineStep(status_, event, facts_);
        const EngineStatus before = status_;
        status_ = step.status;
        // A command that fails at once gives an event of its own, handled next.
        std::optional<EngineEvent> followUp;
        bool sessionStarted = false;
        for (EngineCommand command : step.commands) {
            sessionStarted = sessionStarted || command == EngineCommand::StartSession;
            const std::optional<EngineEvent> result = carryOut(command);
            if (result && !followUp) followUp = result;
        }
        for (const EngineStateChange& change : step.reports) {
            if (!postStateChange(window_.get(), change.previous, change.next)) {
                traceLastError(L"reporting a playback state change");
            }
        }
        // From a file's first picture on, the windows hold what its player drew last.
        if (status_.phase != EnginePhase::Idle && !isOpeningPhase(status_.phase)) showingIdle_ = false;
        followStatusWithTimers(before, sessionStarted);
        updateSuccession();
        if (!followUp) return;
        event = *followUp;
    }
}

std::optional<EngineEvent> EngineInstance::carryOut(EngineCommand command) {
    switch (command) {
    case EngineCommand::RetireSession:
        retireSession();
        break;
    case EngineCommand::StartSession:
        return startSession();
    case EngineCommand::Play:
        if (session_) session_->play();
        break;
    case EngineCommand::Pause:
        if (session_) session_->pause();
        break;
    case EngineCommand::RememberPosition:
        rememberedPositionMs_ = positionMs();
        break;
    case EngineCommand::LearnFile:
        if (session_) {
            const SessionFacts facts = session_->facts();
            durationMs_ = std::max<std::int64_t>(facts.durationMs, 0);
            videoSize_ = facts.videoSize;
        }
        break;
    case EngineCommand::SeekToRememberedPosition:
        if (rememberedPositionMs_ > 0) setPositionMs(static_cast<int>(rememberedPositionMs_));
        break;
    case EngineCommand::ReportFailure:
        traceFailure(L"playing " + sessionPath_, lastFailure_);
        break;
    case EngineCommand::PrepareNext:
        return prepareNext();
    case EngineCommand::RetireNext:
        next_.reset();
        break;
    case EngineCommand::HandOver:
        return handOver();
    case EngineCommand::ShowIdlePicture:
        showIdlePicture();
        break;
    }
    return std::nullopt;
}

void EngineInstance::followStatusWithTimers(const EngineStatus& before, bool sessionStarted) {
    if (!window_) return;
    HWND window = window_.get();
    if (status_.openWished != before.openWished) {
        // From the first file wished for on: later wishes replace it, not its patience.
        if (status_.openWished) {
            startVideoWindowTimer(window, VideoWindowTimer::WishPatience, milliseconds(options_.timings.openWishPatienceMs));
        } else {
            stopVideoWindowTimer(window, VideoWindowTimer::WishPatience);
        }
    }
    // Idle with the last frame still held: the idle picture, unless the caller asks for a
    // file once told why.
    if (status_.phase == EnginePhase::Idle && !showingIdle_) {
        startVideoWindowTimer(window, VideoWindowTimer::IdleSettle, kIdleSettleMs);
    } else {
        stopVideoWindowTimer(window, VideoWindowTimer::IdleSettle);
    }
    if (status_.phase == before.phase && !sessionStarted) return;
    if (status_.phase == EnginePhase::Playing) {
        watchedPositionMs_ = -1;
        startVideoWindowTimer(window, VideoWindowTimer::ClockWatch, milliseconds(options_.timings.clockWatchPeriodMs));
    } else {
        stopVideoWindowTimer(window, VideoWindowTimer::ClockWatch);
    }
    scheduleNext();
    if (isOpeningPhase(status_.phase)) {
        startVideoWindowTimer(window, VideoWindowTimer::Deadline, milliseconds(options_.timings.openTimeoutMs));
    } else if (status_.phase == EnginePhase::Resuming || status_.phase == EnginePhase::Pausing) {
        startVideoWindowTimer(window, VideoWindowTimer::Deadline, milliseconds(options_.timings.resumeTimeoutMs));
    } else if (isFollowingPhase(status_.phase) && !isFollowingPhase(before.phase)) {
        startVideoWindowTimer(window, VideoWindowTimer::Deadline, milliseconds(options_.timings.followerClaimMs));
    } else if (!isFollowingPhase(status_.phase)) {
        stopVideoWindowTimer(window, VideoWindowTimer::Deadline);
    }
}

SessionSetup EngineInstance::setupFor(const std::wstring& path, UINT_PTR id) const {
    SessionSetup setup;
    setup.path = path;
    setup.picture = picture_;
    setup.screens = drawnScreens_;
    setup.reportWindow = window_.get();
    setup.device = device_;
    setup.reportMessage = playerReportMessage();
    setup.id = id;
    setup.volume = volume_;
    setup.choice = options_.player;
    setup.closeHangMs = options_.timings.closeHangMs;
    return setup;
}

std::optional<EngineEvent> EngineInstance::startSession() {
    const UINT_PTR id = nextSessionId_++;
    setOwnerOfPictures(id);
    sessionPath_ = currentPath_;
    session_ = PlaybackSession::start(setupFor(currentPath_, id));
    if (session_) return std::nullopt;
    lastFailure_ = E_FAIL;
    return EngineEvent::PlayerFailed;
}

void EngineInstance::retireSession() {
    // The windows hold its last frame until the next player draws, or the idle picture shows.
    session_.reset();
    setOwnerOfPictures(0);
    durationMs_ = 0;
    videoSize_ = {};
}

std::optional<EngineEvent> EngineInstance::prepareNext() {
    nextTried_ = true;
    nextSessionPath_ = nextPath_;
    SessionSetup setup = setupFor(nextPath_, nextSessionId_++);
    setup.toFollow = true;
    setup.volume = 0;
    next_ = PlaybackSession::start(std::move(setup));
    return next_ ? std::nullopt : std::optional<EngineEvent>(EngineEvent::NextFailed);
}

std::optional<EngineEvent> EngineInstance::handOver() {
    if (!next_) {
        lastFailure_ = E_UNEXPECTED;
        return EngineEvent::PlayerFailed;
    }
    // The pictures pass from the one to the other: the last frame stays until the first
    // frame of the next file replaces it. The ended player's thread has done so already
    // for the windows it drew (updateSuccession); the rest follow here.
    std::unique_ptr<PlaybackSession> ended = std::exchange(session_, std::move(next_));
    sessionPath_ = nextSessionPath_;
    setOwnerOfPictures(session_->id());
    session_->goOn(volume_);
    durationMs_ = 0;
    videoSize_ = {};
    return std::nullopt;
}

std::optional<std::int64_t> EngineInstance::msUntilNextIsDue() const {
    if (status_.phase != EnginePhase::Playing || status_.nextPrepared || nextTried_ || nextPath_.empty() || !session_ ||
        durationMs_ <= 0) {
        return std::nullopt;
    }
    const SessionFacts facts = session_->facts();
    if (!facts.nextCanFollow) return std::nullopt;
    return durationMs_ - std::max<std::int64_t>(facts.positionMs, 0) - options_.timings.prepareNextMs;
}

void EngineInstance::updateSuccession() {
    if (!session_) return;
    // As the end would be handled now (core/engine_phase.h): the next file's player takes
    // over, unless another file is wished for.
    const EnginePhase phase = status_.phase;
    const bool takesOver = next_ && status_.nextPrepared && !status_.openWished &&
                           (phase == EnginePhase::Playing || phase == EnginePhase::Pausing ||
                            phase == EnginePhase::Resuming);
    if (takesOver) {
        session_->handOverAtEndTo(*next_, volume_);
    } else {
        session_->handOverAtEndToNobody();
    }
}

void EngineInstance::scheduleNext() {
    if (!window_) return;
    if (const std::optional<std::int64_t> due = msUntilNextIsDue()) {
        startVideoWindowTimer(window_.get(), VideoWindowTimer::NextDue, milliseconds(*due));
    } else {
        stopVideoWindowTimer(window_.get(), VideoWindowTimer::NextDue);
    }
}

void EngineInstance::showIdlePicture() {
    showingIdle_ = true;
    for (const Screen& screen : screens_) screen.picture->letGoOfFrame();
    repaintScreens();
    // A frame the player presented just before may reach the screen after that (Direct3D
    // presents on a thread of its own): the idle picture once more a moment later.
    if (window_) startVideoWindowTimer(window_.get(), VideoWindowTimer::Repaint, kIdleRepaintDelayMs);
}

void EngineInstance::repaintScreens() {
    for (const Screen& screen : screens_) {
        if (screen.window) ::InvalidateRect(screen.window, nullptr, FALSE);
    }
}

void EngineInstance::setOwnerOfPictures(UINT_PTR session) {
    // Hidden screens are included, so one shown later already has the right owner.
    for (const Screen& screen : screens_) screen.picture->setOwner(session);
}

std::shared_ptr<SharedPicture> EngineInstance::makePicture(HWND window) const {
    ScreenCheckSetup check;
    check.reader = options_.screenReader;
    check.windowsVersion = options_.windowsVersion;
    check.settleMs = options_.timings.screenCheckSettleMs;
    check.retryMs = options_.timings.screenCheckRetryMs;
    auto picture = std::make_shared<SharedPicture>(window, std::move(check));
    giveStartingPath(*picture);
    return picture;
}

// Before its first look, a child window is painted through its own DC, which shows
// wherever no swap chain has presented yet; a top-level window takes its platform's
// first choice at once, which shows in top-level windows everywhere.
void EngineInstance::giveStartingPath(SharedPicture& picture) {
    const HWND window = picture.window();
    const bool child = (::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) != 0;
    picture.setDrawingPath(child ? DrawingPath::WindowDcCopy : picture.screenCheck().pathFor(window));
}

// --- Screens ----------------------------------------------------------------------------

void EngineInstance::setScreens(const std::vector<RECT>& bounds) {
    if (!window_ || !video_ || bounds.empty()) return;
    while (screens_.size() > bounds.size()) removeLastScreen();
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        const RECT& b = bounds[i];
        if (i == screens_.size()) {
            if (!addScreen(b)) break;
            continue;
        }
        RECT before{};
        ::GetWindowRect(screens_[i].window, &before);
        if (!::SetWindowPos(screens_[i].window, nullptr, b.left, b.top, b.right - b.left, b.bottom - b.top,
                            SWP_NOZORDER | SWP_NOACTIVATE)) {
            traceLastError(L"placing a video window on its screen");
        }
        RECT after{};
        ::GetWindowRect(screens_[i].window, &after);
        // A window placed anew on a changed display shows what it draws anew too.
        if (!::EqualRect(&before, &after)) screens_[i].picture->screenCheck().checkAgain();
    }
    updateDrawnScreens();
}

void EngineInstance::checkScreens() {
    for (const Screen& screen : screens_) screen.picture->screenCheck().checkAgain();
}

bool EngineInstance::addScreen(const RECT& bounds) {
    const HWND own = video_.get();
    UniqueWindow window = createVideoWindow(::GetAncestor(own, GA_PARENT) == ::GetDesktopWindow() ? nullptr
                                                                                                  : ::GetParent(own),
                                            bounds, this);
    if (!window) return false;
    // As the engine's own window, behind the windows of the screens before it.
    fitLike(window.get(), own, screens_.back().window);
    auto picture = makePicture(window.get());
    picture->setOwner(session_ ? session_->id() : 0);
    const HWND handle = window.get();
    screens_.push_back(Screen{std::move(window), handle, std::move(picture), true});
    return true;
}

void EngineInstance::removeLastScreen() {
    if (screens_.size() <= 1) return;
    const std::shared_ptr<SharedPicture> picture = screens_.back().picture;
    detachVideoWindow(screens_.back().window);
    picture->close();
    screens_.pop_back();  // the window goes before its swap chain
    picture->letGoOfSwapChain();
}

void EngineInstance::setScreenShown(int screen, bool shown) {
    if (screen < 0 || static_cast<std::size_t>(screen) >= screens_.size()) return;
    screens_[static_cast<std::size_t>(screen)].shown = shown;
    // Comes before the redraw, so that the redraw already includes the screen shown again.
    updateDrawnScreens();
    if (shown && session_) session_->redraw();  // the picture it missed meanwhile
}

// The session holds the same drawnScreens_ object, so a running player gets the new set without a
// restart. The list is built completely and then handed over in one call.
void EngineInstance::updateDrawnScreens() {
    ScreenSet::Pictures drawn;
    for (const Screen& screen : screens_) {
        if (screen.shown) drawn.push_back(screen.picture);
    }
    drawnScreens_->set(std::move(drawn));
}

EngineInstance::Screen* EngineInstance::screenOf(HWND window) {
    for (Screen& screen : screens_) {
        if (screen.window == window) return &screen;
    }
    return nullptr;
}

bool EngineInstance::filePlays() const {
    // The file asked for, from its player's first picture on (playing or paused).
    return session_ && !isOpeningPhase(status_.phase) && status_.phase != EnginePhase::Idle &&
           !isFollowingPhase(status_.phase);
}

void EngineInstance::watchClock() {
    if (status_.phase != EnginePhase::Playing || !session_) return;
    const std::int64_t position = session_->facts().positionMs;
    const std::int64_t now = nowMs();
    if (position != watchedPositionMs_ || watchedPositionMs_ < 0) {
        watchedPositionMs_ = position;
        clockMovedAtMs_ = now;
        return;
    }
    if (now - clockMovedAtMs_ < options_.timings.stallTimeoutMs) return;
    lastFailure_ = HRESULT_FROM_WIN32(ERROR_TIMEOUT);
    handle(EngineEvent::PlayerStalled);
}

// --- The window's news ------------------------------------------------------------------

void EngineInstance::onVideoWindowTimer(VideoWindowTimer timer) {
    switch (timer) {
    case VideoWindowTimer::Deadline:
        stopVideoWindowTimer(window_.get(), VideoWindowTimer::Deadline);
        lastFailure_ = HRESULT_FROM_WIN32(ERROR_TIMEOUT);
        handle(status_.phase == EnginePhase::Resuming  ? EngineEvent::ResumeTimedOut
               : status_.phase == EnginePhase::Pausing ? EngineEvent::PauseTimedOut
               : isFollowingPhase(status_.phase)       ? EngineEvent::ClaimOverdue
                                                       : EngineEvent::OpenTimedOut);
        break;
    case VideoWindowTimer::NextDue:
        stopVideoWindowTimer(window_.get(), VideoWindowTimer::NextDue);
        // The clock may have stood still meanwhile (a pause): due later then.
        if (const std::optional<std::int64_t> due = msUntilNextIsDue(); due && *due > kNextDueSlackMs) {
            scheduleNext();
        } else if (due) {
            handle(EngineEvent::NextDue);
        }
        break;
    case VideoWindowTimer::IdleSettle:
        stopVideoWindowTimer(window_.get(), VideoWindowTimer::IdleSettle);
        handle(EngineEvent::IdleSettled);
        break;
    case VideoWindowTimer::WishPatience:
        stopVideoWindowTimer(window_.get(), VideoWindowTimer::WishPatience);
        handle(EngineEvent::WishOverdue);
        break;
    case VideoWindowTimer::ClockWatch:
        watchClock();
        break;
    case VideoWindowTimer::Repaint:
        stopVideoWindowTimer(window_.get(), VideoWindowTimer::Repaint);
        if (showingIdle_) repaintScreens();
        break;
    }
}

void EngineInstance::onPlayerReport(UINT_PTR session, PlayerReport report) {
    if (next_ && next_->id() == session) {
        // The next file's player tells only of a failure; it waits unseen otherwise.
        if (report == PlayerReport::Failed) {
            traceFailure(L"making ready the next video " + nextSessionPath_, next_->facts().failure);
            handle(EngineEvent::NextFailed);
        }
        return;
    }
    if (!session_ || session_->id() != session) return;  // from a player let go meanwhile
    switch (report) {
    case PlayerReport::Playing:
        handle(EngineEvent::PlayerPlaying);
        break;
    case PlayerReport::Paused:
        handle(EngineEvent::PlayerPaused);
        break;
    case PlayerReport::Ended:
        handle(EngineEvent::PlayerEnded);
        break;
    case PlayerReport::Failed:
        lastFailure_ = session_->facts().failure;
        handle(EngineEvent::PlayerFailed);
        break;
    }
}

void EngineInstance::paintVideoWindow(HWND window, HDC dc, const RECT& area) {
    const Screen* screen = screenOf(window);
    SharedPicture* picture = screen ? screen->picture.get() : nullptr;
    if (picture && showingIdle_) makeSwapChainForIdlePicture(screen->picture);
    // Painted the way its frames are drawn.
    std::optional<VideoWindowDc> throughTopLevel;
    if (picture && picture->drawsThroughTopLevel()) {
        throughTopLevel.emplace(window, true);
        dc = throughTopLevel->get();
        if (!dc) return;
    }
    if (!picture || showingIdle_) {
        if (!picture || !picture->presentIdlePicture(logo_.get())) paintIdlePicture(dc, area, logo_.get());
        return;
    }
    if (!picture->paint(dc, area) && session_) session_->redraw();
}

// A window that a flip-model or composition swap chain presents to shows nothing painted
// with GDI once it has presented (and in the shell of the newest Windows not even before):
// its swap chain is made for its idle picture already, before any file plays. Not for the
// blt model, which GDI draws beside, nor for MFPlay, whose renderer draws into the window.
void EngineInstance::makeSwapChainForIdlePicture(const std::shared_ptr<SharedPicture>& picture) {
    const DrawingPath path = picture->drawingPath();
    const bool flipModel = path == DrawingPath::FlipDiscard || path == DrawingPath::FlipSequential ||
                           path == DrawingPath::Composition;
    if (!flipModel || options_.player == PlayerChoice::MfPlay || picture->hasSwapChain()) return;
    VideoDevice device;
    if (HRESULT got = device_->get(device); FAILED(got)) {
        traceFailure(L"making the video device for the idle picture", got);
        return;
    }
    // The window's swap chain stays with its picture.
    HRESULT made = S_OK;
    if (makeFrameOutput(path, device, picture, 0, made)) {
        traceNote(std::wstring(L"the idle picture goes to the window through the ") + drawingPathName(path));
    } else {
        traceFailure(std::wstring(L"making the ") + drawingPathName(path) + L" for the idle picture", made);
    }
}

void EngineInstance::onVideoWindowResized(HWND) {
    // A paused player would otherwise have no new frame to fit the new size.
    if (session_) session_->redraw();
}

void EngineInstance::onVideoWindowDestroyed(HWND window) {
    // Destroyed with its parent (the shell restarting): nothing may draw into it any more,
    // and its handle is no longer ours to destroy. The engine plays on until it is given
    // a new parent.
    Screen* screen = screenOf(window);
    if (!screen) return;
    screen->picture->close();
    screen->picture->letGoOfSwapChain();
    if (window == video_.get()) video_.release();
    else screen->ownWindow.release();
    screen->window = nullptr;
}

void EngineInstance::onFreshVideoWindowWanted(HWND old) {
    Screen* screen = screenOf(old);
    if (!screen || !old || !window_) return;
    const HWND parent = (::GetWindowLongPtrW(old, GWL_STYLE) & WS_CHILD) ? ::GetParent(old) : nullptr;
    RECT bounds{};
    ::GetWindowRect(old, &bounds);
    if (parent) ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
    UniqueWindow made = createVideoWindow(parent, bounds, this);
    if (!made) return;
    fitLike(made.get(), old, old);  // in the old one's place
    detachVideoWindow(old);
    screen->window = made.get();
    screen->picture->moveTo(made.get(), false);
    if (old == video_.get()) {
        video_ = std::move(made);  // the old one goes
    } else {
        screen->ownWindow = std::move(made);
    }
    if (session_) session_->redraw();
}
