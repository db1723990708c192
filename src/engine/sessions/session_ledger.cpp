/*
 * Keeps one entry for each session thread from add() until that thread calls finished(). retired()
 * only sets the time after which a thread still running counts as hung. All methods share one
 * non-recursive mutex, so none may call another while holding it.
 */
#include "engine/sessions/session_ledger.h"

#include "util/trace.h"

SessionLedger& SessionLedger::instance() {
    static SessionLedger* const ledger = new SessionLedger();  // never destroyed, see above
    return *ledger;
}

std::uint64_t SessionLedger::add(HANDLE thread) {
    std::lock_guard<std::mutex> guard(lock_);
    const std::uint64_t number = nextNumber_++;
    entries_[number].thread = thread;
    return number;
}

// With nowMs 5000 and hangMs 3000, the session counts as hung from 8000 on. A number whose thread
// has already finished is ignored.
void SessionLedger::retired(std::uint64_t number, std::int64_t nowMs, std::int64_t hangMs) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = entries_.find(number);
    if (found != entries_.end()) found->second.hangsAtMs = nowMs + hangMs;
}

void SessionLedger::finished(std::uint64_t number) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = entries_.find(number);
    if (found == entries_.end()) return;
    if (found->second.reported) traceNote(L"a video player that hung has shut down after all");
    ::CloseHandle(found->second.thread);
    entries_.erase(found);
}

void SessionLedger::traceHungSessions(std::int64_t nowMs) {
    std::lock_guard<std::mutex> guard(lock_);
    for (auto& [number, entry] : entries_) {
        if (entry.reported || entry.hangsAtMs < 0 || nowMs < entry.hangsAtMs) continue;
        entry.reported = true;
        traceNote(L"a video player has not shut down in time: it hangs inside Media Foundation, "
                  L"and its thread is given up");
    }
}

// running() locks only for each look, so finished() can get in between polls. Hangs are judged
// here by GetTickCount64, so retired() needs times from that clock.
bool SessionLedger::waitForAll(DWORD timeoutMs) {
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    for (;;) {
        if (running() == 0) return true;
        const ULONGLONG now = ::GetTickCount64();
        if (now >= end) break;
        ::Sleep(10);
    }
    traceHungSessions(static_cast<std::int64_t>(::GetTickCount64()));
    return false;
}

std::size_t SessionLedger::running() {
    std::lock_guard<std::mutex> guard(lock_);
    return entries_.size();
}

// Numbers start at 1 and are not reused: after three add() calls nextNumber_ is 4 and this returns
// 3.
std::uint64_t SessionLedger::started() {
    std::lock_guard<std::mutex> guard(lock_);
    return nextNumber_ - 1;
}
