#pragma once
// One file played by one player on a thread of its own. The engine's thread hands it
// requests and never waits for it: the player's reports come back as messages to the
// video window, and what the engine reads of it (length, shape, position) is published
// by the session's thread. Let go, the session shuts its player down on its own thread
// and ends; one that hangs inside Media Foundation costs that thread and nothing else.

#include "core/engine_timings.h"
#include "engine/screen_set.h"
#include "engine/session_inbox.h"
#include "engine/shared_picture.h"
#include "engine/video_player.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

struct SessionSetup {
    std::wstring path;
    std::shared_ptr<SharedPicture> picture;  // the engine's own video window
    std::shared_ptr<ScreenSet> screens;      // every window to draw into
    HWND reportWindow = nullptr;             // the engine's, where reports go
    std::shared_ptr<SharedVideoDevice> device;
    // Posted to reportWindow for every report: wParam the session's id, lParam the
    // PlayerReport.
    UINT reportMessage = 0;
    UINT_PTR id = 0;
    int volume = 100;
    PlayerChoice choice = PlayerChoice::Automatic;
    std::int64_t closeHangMs = EngineTimings{}.closeHangMs;
};

// What the session's thread publishes about its file.
struct SessionFacts {
    std::int64_t durationMs = 0;
    SIZE videoSize{};
    std::int64_t positionMs = -1;  // -1 before the player tells one
    HRESULT failure = S_OK;        // why it failed, with PlayerReport::Failed
};

class PlaybackSession {
public:
    // Starts the session's thread, which opens the file and plays it as soon as it can.
    // Null when no thread can be started.
    static std::unique_ptr<PlaybackSession> start(SessionSetup setup);
    // Lets the session go without waiting for it.
    ~PlaybackSession();
    PlaybackSession(const PlaybackSession&) = delete;
    PlaybackSession& operator=(const PlaybackSession&) = delete;

    UINT_PTR id() const { return id_; }
    void play() { post(SessionItem::Kind::Play); }
    void pause() { post(SessionItem::Kind::Pause); }
    void seek(std::int64_t positionMs) { post(SessionItem::Kind::Seek, positionMs); }
    void setVolume(int volume) { post(SessionItem::Kind::SetVolume, volume); }
    void redraw() { post(SessionItem::Kind::Redraw); }
    SessionFacts facts() const;

    // Between the two threads.
    struct Shared {
        std::shared_ptr<SessionInbox> inbox = std::make_shared<SessionInbox>();
        mutable std::mutex lock;
        SessionFacts facts;
    };

private:
    PlaybackSession(UINT_PTR id, std::shared_ptr<Shared> shared, std::uint64_t ledgerNumber, std::int64_t closeHangMs);
    void post(SessionItem::Kind kind, std::int64_t value = 0);

    UINT_PTR id_;
    std::shared_ptr<Shared> shared_;
    std::uint64_t ledgerNumber_;
    std::int64_t closeHangMs_;
};
