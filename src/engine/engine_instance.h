#pragma once
// One playback engine instance, on the thread that made it: a video window, a playback
// session (a player on a thread of its own) per file played, and the state codes of
// aplayer.h. Everything it learns — its caller's requests, its players' reports, its
// timers — goes through the pure function of core/engine_phase.h, and it carries out the
// commands that come back. It never waits for a player.
//
// Requests are handled one wish at a time (see core/engine_phase.h): while its player
// settles a change, later requests only change what is wished, and the engine hands the
// last wish to the player once it has settled. Each unsettled phase has its deadline
// (the Deadline timer: the open timeout while opening, the resume timeout while pausing
// or resuming), and a file wished for while the player is busy waits at most
// EngineTimings::openWishPatienceMs (the WishPatience timer), so nothing waits for ever
// on a player that never settles. State changes are posted to its own window and reach
// the notification routine from the message loop, never from inside one of its functions.
//
// The next file (setNext) gets a player of its own shortly before the current file ends
// (the NextDue timer, EngineTimings::prepareNextMs before the end), which opens it and
// takes over at the end (see core/engine_phase.h): the ending player's own thread hands
// it the windows and has it play, so that its first frame waits for no message loop, and
// the engine then does its part of the hand-over. The windows hold the last frame drawn
// from one file to the next (engine/outputs/shared_picture.h) and show the idle picture
// only once nothing plays at all.

#include "core/engine_phase.h"
#include "engine/aplayer.h"
#include "engine/engine_options.h"
#include "engine/media_video_window.h"
#include "engine/outputs/shared_picture.h"
#include "engine/sessions/playback_session.h"
#include "util/unique_handle.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class EngineInstance final : public VideoWindowListener {
public:
    // The window goes into `parent` at `bounds`, or is a top-level popup window without
    // a parent. Null when the window cannot be made.
    static std::shared_ptr<EngineInstance> create(HWND parent, const RECT& bounds, APlayerNotify notify,
                                                  const EngineOptions& options);
    ~EngineInstance();
    EngineInstance(const EngineInstance&) = delete;
    EngineInstance& operator=(const EngineInstance&) = delete;

    // Runs `task` on the creating thread and waits for it. Every operation below must run
    // there. False when the engine's window is gone.
    bool runOnOwnerThread(const std::function<void()>& task);

    void open(const std::string& path);
    // The file that follows the current one at its end ("": none); forgotten with each
    // open and close.
    void setNext(const std::string& path);
    void close();
    void play();
    void pause();
    // Lets its player go, removes the window; afterwards the object does nothing and
    // reports nothing more.
    void destroy();

    int state() const { return engineStateCode(status_); }
    int durationMs() const { return static_cast<int>(durationMs_); }
    int positionMs() const;
    void setPositionMs(int positionMs);
    int videoWidth() const { return static_cast<int>(videoSize_.cx); }
    int videoHeight() const { return static_cast<int>(videoSize_.cy); }
    int volume() const { return volume_; }
    void setVolume(int volume);
    void setConfig(int number, std::string value);
    const char* config(int number) const;
    // Shown while nothing plays; the engine owns the bitmap from now on.
    void setLogo(HBITMAP logo);
    // The video window (null while its parent is gone and no new one was given).
    HWND window() const { return video_.get(); }
    // Makes the video window anew in `parent` at `bounds` (see APlayer_SetParent); the
    // player, its file, state and position, the device and the settings stay. False when
    // no window can be made there.
    bool moveInto(HWND parent, const RECT& bounds);
    // The same picture on several screens: the engine's window moves to the first of
    // `bounds`, and each further one gets a window of its own beside it.
    void setScreens(const std::vector<RECT>& bounds);
    // A screen nobody can see is not drawn into.
    void setScreenShown(int screen, bool shown);
    // Every window's drawing path is looked at on the screen again (the system resumed,
    // the session was unlocked, the display changed).
    void checkScreens();

private:
    EngineInstance(APlayerNotify notify, const EngineOptions& options);

    // Events in, commands out (see core/engine_phase.h).
    void handle(EngineEvent event);
    std::optional<EngineEvent> carryOut(EngineCommand command);
    void followStatusWithTimers(const EngineStatus& before, bool sessionStarted);
    SessionSetup setupFor(const std::wstring& path, UINT_PTR id) const;
    std::optional<EngineEvent> startSession();
    void retireSession();
    std::optional<EngineEvent> prepareNext();
    std::optional<EngineEvent> handOver();
    // How long until the next file is to be made ready, once a next file can be.
    std::optional<std::int64_t> msUntilNextIsDue() const;
    void scheduleNext();
    // Tells the playing player whether the next file's takes over at its end by itself.
    void updateSuccession();
    bool filePlays() const;
    void watchClock();
    struct Screen;
    Screen* screenOf(HWND window);
    bool addScreen(const RECT& bounds);
    void removeLastScreen();
    void updateDrawnScreens();
    void showIdlePicture();
    void makeSwapChainForIdlePicture(const std::shared_ptr<SharedPicture>& picture);
    void repaintScreens();
    void setOwnerOfPictures(UINT_PTR session);
    std::shared_ptr<SharedPicture> makePicture(HWND window) const;
    static void giveStartingPath(SharedPicture& picture);

    void onVideoWindowTimer(VideoWindowTimer timer) override;
    void onPlayerReport(UINT_PTR session, PlayerReport report) override;
    void paintVideoWindow(HWND window, HDC dc, const RECT& area) override;
    void onVideoWindowResized(HWND window) override;
    void onVideoWindowDestroyed(HWND window) override;
    void onFreshVideoWindowWanted(HWND window) override;
    APlayerNotify notificationRoutine() const override { return notify_; }

    const APlayerNotify notify_;
    const EngineOptions options_;
    const DWORD ownerThread_;
    UniqueWindow window_;  // the message window: timers, reports, notifications; the engine's life
    HWND windowForOtherThreads_ = nullptr;  // stays set, so other threads never read window_
    UniqueWindow video_;   // the video window, screens_[0]; released once its parent destroyed it
    std::shared_ptr<SharedPicture> picture_;
    std::shared_ptr<SharedVideoDevice> device_ = std::make_shared<SharedVideoDevice>();
    // Every screen's window, the engine's own first; what of them the player draws into.
    struct Screen {
        UniqueWindow ownWindow;  // the further screens' windows; the first is video_
        HWND window = nullptr;
        std::shared_ptr<SharedPicture> picture;
        bool shown = true;
    };
    std::vector<Screen> screens_;
    std::shared_ptr<ScreenSet> drawnScreens_ = std::make_shared<ScreenSet>();

    EngineStatus status_;
    EngineFacts facts_;
    std::unique_ptr<PlaybackSession> session_;
    UINT_PTR nextSessionId_ = 1;
    std::wstring currentPath_;  // the file asked for last
    std::wstring sessionPath_;  // the file the current (or last) player was given
    HRESULT lastFailure_ = S_OK;
    // The next file: the one the caller named, its player (opening it, or ready), the file
    // that player was given, and whether it was made for the file named (once: one that
    // failed is not tried again until the next is named anew).
    std::wstring nextPath_;
    std::unique_ptr<PlaybackSession> next_;
    std::wstring nextSessionPath_;
    bool nextTried_ = false;
    // The windows show the idle picture (nothing plays at all), else the last frame drawn.
    bool showingIdle_ = true;

    std::int64_t rememberedPositionMs_ = 0;
    std::int64_t durationMs_ = 0;
    SIZE videoSize_{};
    std::int64_t watchedPositionMs_ = -1;  // the clock when it last moved
    std::int64_t clockMovedAtMs_ = 0;

    int volume_ = 100;
    std::map<int, std::string> config_;
    UniqueBitmap logo_;
};
