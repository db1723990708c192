#pragma once
// The threads of the playback sessions that are still running, for the whole process:
// sessions end on their own threads after they were let go, and a thread that hangs
// inside Media Foundation is given up. The ledger says so in the diagnostic trace and
// lets the end of the process wait for the others.

#include <windows.h>

#include <cstdint>
#include <map>
#include <mutex>

class SessionLedger {
public:
    // Lives as long as the process: sessions' threads may outlive everything else.
    static SessionLedger& instance();

    // Takes over the handle of a session's thread; the number names it from now on.
    std::uint64_t add(HANDLE thread);
    // The session was let go at `nowMs`; if it has not ended `hangMs` later it hangs.
    void retired(std::uint64_t number, std::int64_t nowMs, std::int64_t hangMs);
    // Called by the session's thread as it ends.
    void finished(std::uint64_t number);

    // Traces each session that has hung since the last look, once.
    void traceHungSessions(std::int64_t nowMs);
    // Waits up to `timeoutMs` for every session's thread to end. True when none is left.
    bool waitForAll(DWORD timeoutMs);
    std::size_t running();
    // How many sessions were ever started.
    std::uint64_t started();

private:
    SessionLedger() = default;

    struct Entry {
        HANDLE thread = nullptr;
        std::int64_t hangsAtMs = -1;  // -1: not let go yet
        bool reported = false;
    };
    std::mutex lock_;
    std::map<std::uint64_t, Entry> entries_;
    std::uint64_t nextNumber_ = 1;
};
