#pragma once
// A player of one file, as a playback session drives it on its own thread: the media
// engine, or MFPlay where the system has no media engine (Windows 7). Every function
// runs on the session's thread, and so do the player's reports.

#include "engine/media/video_device.h"
#include "engine/outputs/screen_set.h"
#include "engine/outputs/shared_picture.h"
#include "engine/players/session_inbox.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

enum class PlayerReport : int {
    Playing = 1,  // playing, also after a resume
    Paused,
    Ended,        // played to its end
    Failed,       // cannot be opened or played
};

class PlayerReports {
public:
    virtual void report(PlayerReport report, HRESULT result) = 0;

protected:
    ~PlayerReports() = default;
};

struct PlayerFacts {
    std::int64_t durationMs = 0;
    SIZE videoSize{};  // pixels
};

// What a player is made with.
struct PlayerSetup {
    std::shared_ptr<SharedPicture> picture;  // its engine's own window and who may draw into it
    std::shared_ptr<ScreenSet> screens;      // every window to draw into (players that can)
    std::shared_ptr<SharedVideoDevice> device;  // its engine instance's
    UINT_PTR session = 0;
    std::shared_ptr<SessionInbox> inbox;     // for events its callbacks queue for itself
    PlayerReports* reports = nullptr;
};

class VideoPlayer {
public:
    virtual ~VideoPlayer() = default;

    // Starts opening `path`; the file plays as soon as it can. A failure here is the
    // file's: nothing is reported for it.
    virtual HRESULT open(const std::wstring& path) = 0;
    // Whether it can be made ready beside another player, to take over at that one's end:
    // open a file without playing it, silent and drawing nothing.
    virtual bool canFollow() const { return false; }
    // Starts opening `path` to follow another player: it opens the file and waits, silent,
    // drawing nothing and reporting nothing but a failure, until goOn(). A failure here
    // is the file's.
    virtual HRESULT openToFollow(const std::wstring&) { return E_NOTIMPL; }
    // The other player has ended: this one plays at `volume`, draws its first frame as
    // soon as it has one (at once where it was decoded ahead) and reports as any player.
    virtual void goOn(int /*volume*/) {}
    virtual HRESULT play() = 0;
    virtual HRESULT pause() = 0;
    virtual HRESULT seek(std::int64_t positionMs) = 0;
    virtual void setVolume(int volume) = 0;  // 0..100
    // An event that the player's own callback queued for it through the inbox.
    virtual void onQueuedEvent(DWORD code, std::int64_t value) {}
    // The session's turn: a new frame drawn, the clock watched. Returns how long the
    // session may wait for other news before the next turn (INFINITE: until there is some).
    virtual DWORD takeTurn() = 0;
    // The window needs its picture again (uncovered, resized).
    virtual void redraw() = 0;
    virtual std::int64_t positionMs() = 0;  // -1 when unknown
    virtual PlayerFacts facts() = 0;
    // Stops and shuts the player down; called once, last.
    virtual void shutDown() = 0;
};

// Which player a session uses.
enum class PlayerChoice {
    Automatic,  // the media engine where the system has one, else MFPlay
    MfPlay,     // MFPlay even where there is a media engine (tests of the Windows 7 path)
};

// The player for `choice`, in the one place that chooses it (and says so in the
// diagnostic trace). Null, with the reason in `result`, when none can be made. A player
// to follow another is one that can (canFollow), or none.
std::unique_ptr<VideoPlayer> createVideoPlayer(PlayerChoice choice, const PlayerSetup& setup, bool toFollow,
                                               HRESULT& result);
