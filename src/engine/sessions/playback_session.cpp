#include "engine/sessions/playback_session.h"

#include "engine/media/media_foundation.h"
#include "engine/sessions/session_ledger.h"
#include "engine/sessions/video_file_header.h"
#include "util/com_apartment.h"
#include "util/message_pump.h"
#include "util/tick_count.h"
#include "util/trace.h"

#include <mferror.h>
#include <process.h>

#include <utility>

namespace {

struct SessionThread {
    SessionSetup setup;
    std::shared_ptr<PlaybackSession::Shared> shared;
    std::uint64_t ledgerNumber = 0;
};

// Publishes what the player reports and hands it to the engine's window.
class SessionReports final : public PlayerReports {
public:
    explicit SessionReports(const SessionThread& thread) : thread_(thread) {}
    void attach(VideoPlayer* player) { player_ = player; }

    void report(PlayerReport report, HRESULT result) override {
        if (report == PlayerReport::Ended) handOverToSuccessor();
        // The position goes with the report: the engine may read it as soon as the report arrives.
        const std::int64_t positionMs = player_ ? player_->positionMs() : -1;
        {
            PlaybackSession::Shared& shared = *thread_.shared;
            std::lock_guard<std::mutex> guard(shared.lock);
            if (report == PlayerReport::Playing && player_) {
                const PlayerFacts facts = player_->facts();
                shared.facts.durationMs = facts.durationMs;
                shared.facts.videoSize = facts.videoSize;
            }
            if (player_) shared.facts.positionMs = positionMs;
            if (report == PlayerReport::Failed) shared.facts.failure = FAILED(result) ? result : E_FAIL;
        }
        ::PostMessageW(thread_.setup.reportWindow, thread_.setup.reportMessage, thread_.setup.id,
                       static_cast<LPARAM>(report));
    }

private:
    // The windows pass to the player named to follow, which goes on at once; the engine
    // learns of it with the end.
    void handOverToSuccessor() {
        std::optional<PlaybackSession::Successor> successor;
        {
            std::lock_guard<std::mutex> guard(thread_.shared->lock);
            successor = std::exchange(thread_.shared->successor, std::nullopt);
        }
        if (!successor) return;
        for (const std::shared_ptr<SharedPicture>& picture : thread_.setup.screens->drawn()) {
            picture->handOver(thread_.setup.id, successor->id);
        }
        successor->inbox->post(SessionItem{SessionItem::Kind::GoOn, successor->volume, 0});
    }

    const SessionThread& thread_;
    VideoPlayer* player_ = nullptr;
};

// False for the request to end.
bool carryOut(VideoPlayer& player, const SessionItem& item) {
    switch (item.kind) {
    case SessionItem::Kind::Play:
        player.play();
        break;
    case SessionItem::Kind::Pause:
        player.pause();
        break;
    case SessionItem::Kind::Seek:
        player.seek(item.value);  // a player that cannot seek plays on
        break;
    case SessionItem::Kind::SetVolume:
        player.setVolume(static_cast<int>(item.value));
        break;
    case SessionItem::Kind::Redraw:
        player.redraw();
        break;
    case SessionItem::Kind::GoOn:
        player.goOn(static_cast<int>(item.value));
        break;
    case SessionItem::Kind::PlayerEvent:
        player.onQueuedEvent(item.code, item.value);
        break;
    case SessionItem::Kind::Retire:
        return false;
    }
    return true;
}

// When the player wants its next turn: a waitable timer, a high-resolution one where
// Windows has them (10, version 1803 on), so that a video of 60 frames a second is looked
// at often enough without raising the whole system's timer resolution; without one, the
// wait's own timeout (about 16 ms steps on Windows).
class TurnTimer {
public:
    TurnTimer() {
        constexpr DWORD kHighResolution = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
        timer_.reset(::CreateWaitableTimerExW(nullptr, nullptr, kHighResolution, TIMER_ALL_ACCESS));
        if (!timer_) timer_.reset(::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS));
    }

    // Waits for the inbox, a message or the turn `afterMs` from now (INFINITE: no turn).
    void wait(HANDLE inbox, DWORD afterMs) {
        if (!timer_ || afterMs == INFINITE) {
            if (timer_) ::CancelWaitableTimer(timer_.get());
            ::MsgWaitForMultipleObjectsEx(1, &inbox, afterMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            return;
        }
        LARGE_INTEGER due{};
        due.QuadPart = -static_cast<LONGLONG>(afterMs) * 10000;  // relative, in 100 ns
        if (!::SetWaitableTimer(timer_.get(), &due, 0, nullptr, nullptr, FALSE)) {
            ::MsgWaitForMultipleObjectsEx(1, &inbox, afterMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            return;
        }
        const HANDLE handles[] = {inbox, timer_.get()};
        ::MsgWaitForMultipleObjectsEx(2, handles, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }

private:
    UniqueKernelHandle timer_;
};

void publishPosition(PlaybackSession::Shared& shared, std::int64_t positionMs) {
    std::lock_guard<std::mutex> guard(shared.lock);
    shared.facts.positionMs = positionMs;
}

// A file whose frames the process cannot hold is passed over before anything opens it:
// the decoder's buffers for an 8K video end a 32-bit process a moment after its start.
bool frameFits(const std::wstring& path) {
    const std::optional<VideoFrameSize> size = declaredFrameSize(path);
    if (!size || frameFitsProcess(*size, sizeof(void*))) return true;
    traceNote(L"passed over: its frames of " + std::to_wstring(size->width) + L" x " + std::to_wstring(size->height) +
              L" are too large for a 32-bit process: " + path);
    return false;
}

void runSession(const SessionThread& thread) {
    SessionReports reports(thread);
    const SessionSetup& setup = thread.setup;
    if (!frameFits(setup.path)) {
        reports.report(PlayerReport::Failed, MF_E_UNSUPPORTED_FORMAT);
        return;
    }
    const ComApartment apartment(ComApartment::Kind::MultiThreaded);
    const MediaFoundationUse mediaFoundation;
    PlaybackSession::Shared& shared = *thread.shared;

    HRESULT result = mediaFoundation.started() ? S_OK : MF_E_PLATFORM_NOT_INITIALIZED;
    std::unique_ptr<VideoPlayer> player;
    if (SUCCEEDED(result)) {
        player = createVideoPlayer(setup.choice, PlayerSetup{setup.picture, setup.screens, setup.device, setup.id, shared.inbox, &reports},
                                   setup.toFollow, result);
    }
    if (player) {
        reports.attach(player.get());
        {
            std::lock_guard<std::mutex> guard(shared.lock);
            shared.facts.nextCanFollow = player->canFollow();
        }
        player->setVolume(setup.volume);
        result = setup.toFollow ? player->openToFollow(setup.path) : player->open(setup.path);
    }
    if (FAILED(result)) {
        reports.report(PlayerReport::Failed, result);
        if (player) player->shutDown();
        return;
    }

    TurnTimer turns;
    DWORD wait = INFINITE;
    for (bool retired = false; !retired;) {
        turns.wait(shared.inbox->event(), wait);
        pumpMessages();  // MFPlay reports through messages to this thread
        for (const SessionItem& item : shared.inbox->takeAll()) {
            if (!carryOut(*player, item)) {
                retired = true;
                break;
            }
        }
        if (retired) break;
        wait = player->takeTurn();
        publishPosition(shared, player->positionMs());
    }
    player->shutDown();
}

unsigned __stdcall sessionThreadMain(void* parameter) {
    std::unique_ptr<SessionThread> thread(static_cast<SessionThread*>(parameter));
    runSession(*thread);
    thread->shared->inbox->close();
    const std::uint64_t number = thread->ledgerNumber;
    thread.reset();
    SessionLedger::instance().finished(number);
    return 0;
}

}  // namespace

std::unique_ptr<PlaybackSession> PlaybackSession::start(SessionSetup setup) {
    auto shared = std::make_shared<Shared>();
    if (!shared->inbox->ready() || !setup.picture || !setup.screens || !setup.reportWindow) return nullptr;
    const UINT_PTR id = setup.id;
    const std::int64_t closeHangMs = setup.closeHangMs;
    auto thread = std::make_unique<SessionThread>(SessionThread{std::move(setup), shared, 0});
    // Started suspended, so that the ledger knows the thread before it can end.
    const auto handle = reinterpret_cast<HANDLE>(
        ::_beginthreadex(nullptr, 0, sessionThreadMain, thread.get(), CREATE_SUSPENDED, nullptr));
    if (!handle) {
        traceFailure(L"starting a video player's thread", HRESULT_FROM_WIN32(::GetLastError()));
        return nullptr;
    }
    SessionLedger& ledger = SessionLedger::instance();
    thread->ledgerNumber = ledger.add(handle);
    const std::uint64_t number = thread->ledgerNumber;
    thread.release();  // the thread's own now
    ::ResumeThread(handle);
    ledger.traceHungSessions(nowMs());
    return std::unique_ptr<PlaybackSession>(new PlaybackSession(id, std::move(shared), number, closeHangMs));
}

PlaybackSession::PlaybackSession(UINT_PTR id, std::shared_ptr<Shared> shared, std::uint64_t ledgerNumber,
                                 std::int64_t closeHangMs)
    : id_(id), shared_(std::move(shared)), ledgerNumber_(ledgerNumber), closeHangMs_(closeHangMs) {}

PlaybackSession::~PlaybackSession() {
    post(SessionItem::Kind::Retire);
    SessionLedger& ledger = SessionLedger::instance();
    ledger.retired(ledgerNumber_, nowMs(), closeHangMs_);
    ledger.traceHungSessions(nowMs());
}

void PlaybackSession::handOverAtEndTo(const PlaybackSession& next, int volume) {
    std::lock_guard<std::mutex> guard(shared_->lock);
    shared_->successor = Successor{next.shared_->inbox, next.id_, volume};
}

void PlaybackSession::handOverAtEndToNobody() {
    std::lock_guard<std::mutex> guard(shared_->lock);
    shared_->successor.reset();
}

void PlaybackSession::post(SessionItem::Kind kind, std::int64_t value) {
    shared_->inbox->post(SessionItem{kind, value, 0});
}

SessionFacts PlaybackSession::facts() const {
    std::lock_guard<std::mutex> guard(shared_->lock);
    return shared_->facts;
}
