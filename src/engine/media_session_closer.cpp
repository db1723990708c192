/*
 * Shuts playback sessions down on threads of their own, so that a slow shut-down does not block
 * the caller. close() quiesces the session, enters it in a shared ledger and starts the thread,
 * which posts the session back to the window for finishClosing() to delete. The ledger entry goes
 * with that deletion, which is how waitForClosings() knows what is outstanding.
 */
#include "engine/media_session_closer.h"

#include "core/wine_playback_timings.h"
#include "util/trace.h"

#include <objbase.h>

#include <algorithm>

namespace {

// A session on its way to being released, with what its closing thread needs.
struct ClosingSession {
    std::unique_ptr<PlaybackSession> session;
    bool askedToPlay;
    HWND window;
    UINT closedMessage;
    // Shared, so a thread that outlasts the SessionCloser still has a ledger to erase from.
    std::shared_ptr<SessionCloser::Ledger> ledger;
    std::uint64_t number;

    ~ClosingSession() {
        std::lock_guard<std::mutex> guard(ledger->lock);
        ledger->startedAtMs.erase(number);
    }
};

void shutDown(ClosingSession& closing) {
    // The pause asked for in quiesce() completes asynchronously, so it gets time to settle before
    // the shut-down.
    if (closing.askedToPlay) ::Sleep(static_cast<DWORD>(wine_timing::kPauseSettleMs));
    closing.session->shutDown();
}

DWORD WINAPI closeOnThisThread(void* parameter) {
    auto* closing = static_cast<ClosingSession*>(parameter);
    const HRESULT apartment = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    shutDown(*closing);
    if (SUCCEEDED(apartment)) ::CoUninitialize();
    // Once posted, `closing` belongs to the window's thread and may already be deleted, so nothing
    // here touches it afterwards.
    if (!::PostMessageW(closing->window, closing->closedMessage, 0, reinterpret_cast<LPARAM>(closing))) {
        delete closing;  // the engine's window is gone: released here after all
    }
    return 0;
}

std::size_t stillClosing(SessionCloser::Ledger& ledger) {
    std::lock_guard<std::mutex> guard(ledger.lock);
    return ledger.startedAtMs.size();
}

}  // namespace

SessionCloser::SessionCloser(HWND window, UINT closedMessage)
    : window_(window), closedMessage_(closedMessage), ledger_(std::make_shared<Ledger>()) {}

void SessionCloser::close(std::unique_ptr<PlaybackSession> session) {
    traceHungClosings();
    if (!session) return;
    const bool askedToPlay = session->quiesce();
    std::uint64_t number = 0;
    {
        // Entered before the thread starts: a thread that finished first would find nothing to
        // erase, and the entry would then stay for good.
        std::lock_guard<std::mutex> guard(ledger_->lock);
        number = ledger_->nextNumber++;
        ledger_->startedAtMs.emplace(number, ::GetTickCount64());
    }
    auto* closing = new ClosingSession{std::move(session), askedToPlay, window_, closedMessage_, ledger_, number};
    HANDLE thread = ::CreateThread(nullptr, 0, closeOnThisThread, closing, 0, nullptr);
    if (thread) {
        ::CloseHandle(thread);
        return;
    }
    traceLastError(L"starting a thread to close a playback session");
    // Without a thread the shut-down runs here and blocks the caller, and no message is posted.
    shutDown(*closing);
    delete closing;
}

// `closed` is the pointer the thread posted, so each message must be handled exactly once.
void SessionCloser::finishClosing(LPARAM closed) { delete reinterpret_cast<ClosingSession*>(closed); }

void SessionCloser::waitForClosings(DWORD timeoutMs) {
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    for (;;) {
        MSG message;
        // Takes just the closed messages, leaving the window's others queued. It runs before the
        // time check, so even a timeout of 0 collects what has already arrived.
        while (::PeekMessageW(&message, window_, closedMessage_, closedMessage_, PM_REMOVE)) {
            finishClosing(message.lParam);
        }
        const ULONGLONG now = ::GetTickCount64();
        // Leaving at `end` also keeps `end - now` below from wrapping. Each wait lasts at most 10
        // ms (4 ms if 4 remain), because a thread whose post failed empties its ledger entry
        // without a message.
        if (stillClosing(*ledger_) == 0 || now >= end) break;
        ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 10)),
                                      QS_POSTMESSAGE, 0);
    }
    if (stillClosing(*ledger_) > 0) traceNote(L"a playback session was still closing when the engine went");
}

void SessionCloser::traceHungClosings() {
    int hung = 0;
    {
        std::lock_guard<std::mutex> guard(ledger_->lock);
        const ULONGLONG now = ::GetTickCount64();
        for (const auto& [number, startedAtMs] : ledger_->startedAtMs) {
            // Numbers up to `reportedUpTo` are skipped so that a hung closing is counted once.
            // This relies on ascending order: with 3 and 4 both overdue, meeting 4 first would
            // pass over 3.
            if (number <= ledger_->reportedUpTo ||
                now - startedAtMs < static_cast<ULONGLONG>(wine_timing::kCloseHangMs)) {
                continue;
            }
            ledger_->reportedUpTo = number;
            ++hung;
        }
    }
    // Written after the lock is released, so tracing does not hold up closings that need the
    // ledger.
    if (hung > 0) traceNote(kHungCloseNote);
}
