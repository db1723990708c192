#pragma once
// What reaches a playback session's thread: its engine's requests and the events that
// its player's callbacks (on Media Foundation's threads) queue for it. Any thread may
// post; the session's thread waits on event() and takes everything in order.

#include "util/unique_handle.h"

#include <windows.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

struct SessionItem {
    enum class Kind {
        Play,
        Pause,
        Seek,         // value: position in milliseconds
        SetVolume,    // value: 0..100
        Redraw,       // the window was uncovered or resized
        GoOn,         // a player that waits to follow another goes on; value: the volume
        Retire,       // shut the player down and end
        PlayerEvent,  // code and value: an event the player's callback queued for it
    };
    Kind kind;
    std::int64_t value = 0;
    DWORD code = 0;
};

class SessionInbox {
public:
    SessionInbox() : event_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    SessionInbox(const SessionInbox&) = delete;
    SessionInbox& operator=(const SessionInbox&) = delete;

    bool ready() const { return static_cast<bool>(event_); }
    HANDLE event() const { return event_.get(); }

    // False once the session has ended.
    bool post(const SessionItem& item) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (closed_) return false;
            items_.push_back(item);
        }
        ::SetEvent(event_.get());
        return true;
    }

    std::vector<SessionItem> takeAll() {
        std::lock_guard<std::mutex> guard(lock_);
        std::vector<SessionItem> taken(items_.begin(), items_.end());
        items_.clear();
        return taken;
    }

    // The session has ended: later posts are refused.
    void close() {
        std::lock_guard<std::mutex> guard(lock_);
        closed_ = true;
        items_.clear();
    }

private:
    UniqueKernelHandle event_;
    std::mutex lock_;
    std::deque<SessionItem> items_;
    bool closed_ = false;
};
