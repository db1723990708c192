#pragma once
// One file played by one player on a thread of its own. The engine's thread hands it
// requests and never waits for it: the player's reports come back as messages to the
// video window, and what the engine reads of it (length, shape, position) is published
// by the session's thread. Let go, the session shuts its player down on its own thread
// and ends; one that hangs inside Media Foundation costs that thread and nothing else.

#include "core/engine_timings.h"
#include "engine/outputs/screen_set.h"
#include "engine/outputs/shared_picture.h"
#include "engine/players/session_inbox.h"
#include "engine/players/video_player.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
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
    // Opened to follow another file at its end: the player opens the file and waits,
    // silent and drawing nothing, until goOn().
    bool toFollow = false;
};

// What the session's thread publishes about its file.
struct SessionFacts {
    std::int64_t durationMs = 0;
    SIZE videoSize{};
    std::int64_t positionMs = -1;  // -1 before the player tells one
    HRESULT failure = S_OK;        // why it failed, with PlayerReport::Failed
    // Its kind of player can be followed by one made ready beside it before its end (the
    // media engine; not MFPlay, whose renderer draws into the window itself).
    bool nextCanFollow = false;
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
    // A session opened to follow another goes on: see SessionSetup::toFollow.
    void goOn(int volume) { post(SessionItem::Kind::GoOn, volume); }
    // At its end this session hands its windows to `next` and has it go on at `volume`,
    // from its own thread at once, before the end is reported: the next file's first frame
    // then waits for nobody's message loop. Until handOverAtEndToNobody().
    void handOverAtEndTo(const PlaybackSession& next, int volume);
    void handOverAtEndToNobody();
    SessionFacts facts() const;

    // Between the two threads.
    struct Successor {
        std::shared_ptr<SessionInbox> inbox;
        UINT_PTR id = 0;
        int volume = 0;
    };
    struct Shared {
        std::shared_ptr<SessionInbox> inbox = std::make_shared<SessionInbox>();
        mutable std::mutex lock;
        SessionFacts facts;
        std::optional<Successor> successor;  // who takes over at the end
    };

private:
    PlaybackSession(UINT_PTR id, std::shared_ptr<Shared> shared, std::uint64_t ledgerNumber, std::int64_t closeHangMs);
    void post(SessionItem::Kind kind, std::int64_t value = 0);

    UINT_PTR id_;
    std::shared_ptr<Shared> shared_;
    std::uint64_t ledgerNumber_;
    std::int64_t closeHangMs_;
};
