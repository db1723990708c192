#pragma once
// One playback engine instance: a video window, a playback session (a new MFPlay player)
// per file played, and the state codes of aplayer.h. Everything it learns — its
// caller's requests, the player's events, its timers — goes through the pure phase
// function of core/engine_phase.h, and it carries out the commands that come back.
// State changes are posted to its own window and reach the notification routine from
// the message loop, never from inside one of its functions.
//
// A player per file rather than one player given a new media item per file: under
// Wine 8 a player given a second media item never starts it (measured with bare MFPlay,
// see bench/playback_soak_win.cpp), while a new player per file plays every file and,
// shut down and released, leaves the least behind.

#include "core/engine_phase.h"
#include "core/playback_end_watch.h"
#include "engine/aplayer.h"
#include "engine/media_foundation.h"
#include "engine/media_playback_session.h"
#include "engine/media_player_events.h"
#include "engine/media_session_closer.h"
#include "engine/media_video_window.h"
#include "util/com_apartment.h"
#include "util/unique_handle.h"

#include <windows.h>
#include <mfplay.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class MediaEngine final : public MediaPlayerEventReceiver, public VideoWindowListener {
public:
    // The window goes into `parent` at `bounds`, or is a top-level popup window without
    // a parent. Null when the window cannot be made.
    static std::shared_ptr<MediaEngine> create(HWND parent, const RECT& bounds, APlayerNotify notify);
    ~MediaEngine();
    MediaEngine(const MediaEngine&) = delete;
    MediaEngine& operator=(const MediaEngine&) = delete;

    // Runs `task` on the creating thread and waits for it. Every operation below must run
    // there: the players and the notification routine belong to that thread. False when
    // the engine's window is gone.
    bool runOnOwnerThread(const std::function<void()>& task);

    void open(const std::string& path);
    void close();
    void play();
    void pause();
    // Stops, closes its players and removes the window; afterwards the object does
    // nothing and reports nothing more.
    void destroy();

    int state() const { return engineStateCode(phase_); }
    int durationMs() const { return static_cast<int>(durationMs_); }
    int positionMs();
    void setPositionMs(int positionMs);
    int videoWidth();
    int videoHeight();
    int volume() const { return volume_; }
    void setVolume(int volume);
    void setConfig(int number, std::string value);
    const char* config(int number) const;
    // Shown while nothing plays; the engine owns the bitmap from now on.
    void setLogo(HBITMAP logo);
    HWND window() const { return window_.get(); }

private:
    explicit MediaEngine(APlayerNotify notify);

    // Events in, commands out (see core/engine_phase.h).
    void handle(EngineEvent event);
    std::optional<EngineEvent> carryOut(EngineCommand command);
    void followPhaseWithTimers(bool phaseEntered);
    std::optional<EngineEvent> startSession();
    void retireSession();
    void beginPlayThrough();

    void onMediaPlayerEvent(MFP_EVENT_HEADER& event) override;
    void onVideoWindowTimer(VideoWindowTimer timer) override;
    void onSourceOpened(UINT_PTR sessionId, IMFMediaSource* source) override;
    void onVideoWindowResized() override;
    bool playerDrawsPicture() const override;
    void onVideoExposed() override;
    HBITMAP idleLogo() const override { return logo_.get(); }
    APlayerNotify notificationRoutine() const override { return notify_; }

    void watchClock();
    IMFPMediaPlayer* player() const { return session_ ? session_->player() : nullptr; }
    void learnVideoShape();
    void fitVideoToWindow();
    void applyVolume();
    std::int64_t readPositionMs();
    std::int64_t readDurationMs();
    void showIdlePicture();

    APlayerNotify notify_;
    DWORD ownerThread_;
    std::optional<ComApartment> apartment_;
    MediaFoundationUse mediaFoundation_;  // started once for the engine's life
    UniqueWindow window_;
    HWND windowForOtherThreads_ = nullptr;  // stays set, so other threads never read window_
    std::optional<SessionCloser> closer_;

    EnginePhase phase_ = EnginePhase::Idle;
    EngineFacts facts_;
    std::unique_ptr<PlaybackSession> session_;
    Microsoft::WRL::ComPtr<IMFMediaSource> openedSource_;  // from SourceOpened to UseSource
    UINT_PTR nextSessionId_ = 1;
    std::wstring currentPath_;
    HRESULT lastFailure_ = S_OK;

    std::int64_t pausedPositionMs_ = 0;
    std::int64_t durationMs_ = 0;
    SIZE videoSize_{};
    SIZE videoAspect_{};
    PlaybackEndWatch endWatch_;

    int volume_ = 100;
    std::map<int, std::string> config_;
    UniqueBitmap logo_;
};
