#pragma once
// One playback engine instance: a video window, a playback session per opened file (a
// fresh player gives every file a clean clock and end event), and the state codes of
// aplayer.h reported through the notification routine on the creating thread.

#include "engine/aplayer.h"
#include "util/com_apartment.h"
#include "core/playback_end_watch.h"
#include "engine/media_playback_session.h"
#include "engine/media_player_events.h"
#include "engine/media_video_window.h"
#include "util/unique_handle.h"

#include <windows.h>
#include <mfplay.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MediaEngine final : public MediaPlayerEventReceiver,
                          public VideoWindowListener,
                          public std::enable_shared_from_this<MediaEngine> {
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
    // Stops and removes the window; afterwards the object does nothing.
    void destroy();

    int state() const { return state_; }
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

    void onMediaPlayerEvent(MFP_EVENT_HEADER& event) override;
    void onVideoWindowTimer(VideoWindowTimer timer) override;
    void onSourceOpened(UINT_PTR sessionId, IMFMediaSource* source) override;
    void onVideoWindowResized() override;
    bool playerDrawsPicture() const override;
    void onVideoExposed() override;
    HBITMAP idleLogo() const override { return logo_.get(); }

    void onItemSet(HRESULT result);
    void onPlaying(HRESULT result);
    void onPaused(HRESULT result);
    void watchPlayback();
    void closeSettledSessions(bool waitForAll);

    IMFPMediaPlayer* player() const { return session_ ? session_->player() : nullptr; }
    bool startSession();
    void retireSession();
    void failToOpen(HRESULT why);
    void finishPlayback(bool endReachedByPlayer);
    void resume();
    void restartWhereItPaused();
    void changeState(int newState);
    void updateWatchTimer();
    void learnVideoShape();
    void fitVideoToWindow();
    void applyVolume();
    std::int64_t readPositionMs();
    std::int64_t readDurationMs();
    void showIdlePicture();

    APlayerNotify notify_;
    DWORD ownerThread_;
    std::optional<ComApartment> apartment_;
    UniqueWindow window_;
    HWND windowForOtherThreads_ = nullptr;  // stays set, so other threads never read window_

    std::unique_ptr<PlaybackSession> session_;
    std::vector<std::unique_ptr<PlaybackSession>> closingSessions_;
    UINT_PTR nextSessionId_ = 1;
    std::wstring currentPath_;

    int state_ = APLAYER_IDLE;
    bool destroyed_ = false;
    bool hasPlayed_ = false;           // the current player has confirmed playing once
    bool pauseWanted_ = false;         // pause as soon as the player confirms playing
    bool resumeAsked_ = false;         // waiting for the player to confirm a resume
    bool resumeNeedsRestart_ = false;  // this system's player does not resume from pause
    std::int64_t openedAtMs_ = 0;
    std::int64_t resumeAskedAtMs_ = 0;
    std::int64_t pausedPositionMs_ = 0;
    std::int64_t seekAfterStartMs_ = 0;
    std::int64_t durationMs_ = 0;
    SIZE videoSize_{};
    SIZE videoAspect_{};
    PlaybackEndWatch endWatch_;

    int volume_ = 100;
    std::map<int, std::string> config_;
    UniqueBitmap logo_;
};
