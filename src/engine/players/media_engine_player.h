#pragma once
// The player over Media Foundation's media engine (Windows 8 and later) in frame-server
// mode: the engine decodes on the session's video device and the player draws every new
// frame into the window itself, at the video's own pace, and nothing while paused.
//
// A new engine per file: under Wine 8 an engine given a second source never plays it,
// while a new one per file plays every file (20 of 20 ends in a row).
//
// Opened to follow another player, it is given its file and not played: the engine
// opens the file and makes the way from its decoder to its frames, silent, and draws
// nothing. When it goes on, it draws the first frame at once where the media engine has
// decoded it ahead (as Windows documents for a loaded source, FIRSTFRAMEREADY), and
// plays. It is never paused at its first frame to be played on from there: Wine 8's
// sample grabber, played on after a pause at the start, calls into samples freed
// meanwhile (3 crashes in 3 runs of a looping 1080p clip on a loaded machine).

#include "core/frame_clock.h"
#include "core/frame_tally.h"
#include "engine/media/mf_media_engine.h"
#include "engine/media/video_device.h"
#include "engine/outputs/frame_output.h"
#include "engine/players/video_player.h"

#include <wrl/client.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class MediaEngineEvents;

class MediaEnginePlayer final : public VideoPlayer {
public:
    // Null, with the reason in `result`, where the system has no media engine (Windows 7)
    // or no video device can be made.
    static std::unique_ptr<MediaEnginePlayer> create(const PlayerSetup& setup, HRESULT& result);
    ~MediaEnginePlayer() override;

    HRESULT open(const std::wstring& path) override;
    bool canFollow() const override { return true; }
    HRESULT openToFollow(const std::wstring& path) override;
    void goOn(int volume) override;
    HRESULT play() override;
    HRESULT pause() override;
    HRESULT seek(std::int64_t positionMs) override;
    void setVolume(int volume) override;
    void onQueuedEvent(DWORD code, std::int64_t value) override;
    DWORD takeTurn() override;
    void redraw() override;
    std::int64_t positionMs() override;
    PlayerFacts facts() override;
    void shutDown() override;

private:
    explicit MediaEnginePlayer(const PlayerSetup& setup);
    void quiesce();
    void learnShape();
    void drawFrame();
    HRESULT drawInto(const ScreenSet::Pictures& pictures);
    // The output of the path the screen chose for the picture's window, made anew when the
    // choice changes. Null when none can be made.
    FrameOutput* outputFor(const std::shared_ptr<SharedPicture>& picture, std::unique_ptr<FrameOutput>& output);
    // How long until a window's look at the screen is due, while one is.
    std::optional<DWORD> msUntilLook() const;
    DWORD turnInterval() const;
    // The media engine's clock in seconds; nothing while it reads no valid time.
    std::optional<double> clockSeconds() const;
    std::optional<std::int64_t> clockNow() const;  // the presentation clock, 100 ns units
    DWORD watchPausingClock();
    void confirmPause();

    // A pause the engine has told of, to be reported once its clock stands still.
    struct PauseToConfirm {
        double clock = 0;  // seconds, as last read
        ULONGLONG readAtMs = 0;
        ULONGLONG toldAtMs = 0;
    };

    PlayerSetup setup_;
    VideoDevice device_;
    Microsoft::WRL::ComPtr<MediaEngineEvents> events_;
    Microsoft::WRL::ComPtr<IMFMediaEngine> engine_;
    // One output for each window drawn into, with the window's picture.
    std::vector<std::pair<std::shared_ptr<SharedPicture>, std::unique_ptr<FrameOutput>>> outputs_;
    // The frame of each turn, shared by the outputs (made with the device).
    std::optional<VideoFrame> frame_;
    VideoShape shape_{};
    std::optional<PauseToConfirm> pauseToConfirm_;
    bool playing_ = false;
    bool ended_ = false;
    bool redrawWanted_ = false;
    bool drawFailed_ = false;
    bool following_ = false;  // opened to follow another player, until it goes on
    bool played_ = false;     // asked to play once
    FrameClock frameClock_;           // the frames drawn, and when the next is due
    FrameTally tally_;                // new frames drawn, for the trace
};
