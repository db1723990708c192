#pragma once
// The player over MFPlay, for Windows 7, which has no media engine. MFPlay's own video
// renderer draws into the window. Its player reports on the thread that made it (the
// session's), through messages; its clock is watched as well, because under Wine its end
// event does not always come and a player that runs into the end can hang there.

#include "core/playback_end_watch.h"
#include "engine/players/media_player_events.h"
#include "engine/players/video_player.h"

#include <mfidl.h>
#include <mfplay.h>
#include <wrl/client.h>

#include <memory>

class MfPlayPlayer final : public VideoPlayer, private MediaPlayerEventReceiver {
public:
    // Null, with the reason in `result`, where the system has no MFPlay.
    static std::unique_ptr<MfPlayPlayer> create(const PlayerSetup& setup, HRESULT& result);
    ~MfPlayPlayer() override;

    HRESULT open(const std::wstring& path) override;
    HRESULT play() override;
    HRESULT pause() override;
    HRESULT seek(std::int64_t positionMs) override;
    void setVolume(int volume) override;
    DWORD takeTurn() override;
    void redraw() override;
    std::int64_t positionMs() override;
    PlayerFacts facts() override;
    void shutDown() override;

private:
    explicit MfPlayPlayer(const PlayerSetup& setup);
    void onMediaPlayerEvent(MFP_EVENT_HEADER& event) override;
    void reportEnd();
    DWORD watchClock();
    void learnShape();
    void fitVideoToWindow();
    std::int64_t readDurationMs();

    PlayerSetup setup_;
    Microsoft::WRL::ComPtr<MediaPlayerEventSink> events_;
    Microsoft::WRL::ComPtr<IMFPMediaPlayer> player_;
    Microsoft::WRL::ComPtr<IMFMediaSource> source_;  // opened by us, so that we can shut it down
    bool playRequested_ = false;
    bool startedOnce_ = false;
    bool playing_ = false;
    bool ended_ = false;
    int volume_ = 100;
    std::int64_t durationMs_ = 0;
    SIZE videoSize_{};
    SIZE videoAspect_{};
    SIZE fittedTo_{};
    PlaybackEndWatch endWatch_;
};
