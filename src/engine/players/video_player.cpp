#include "engine/players/video_player.h"

#include "engine/players/media_engine_player.h"
#include "engine/players/mfplay_player.h"
#include "util/trace.h"

#include <atomic>

namespace {

enum class Made { MediaEngine, MfPlay };

void traceWhenNew(Made made, HRESULT mediaEngineResult) {
    static std::atomic<int> lastTraced{-1};
    if (lastTraced.exchange(static_cast<int>(made)) == static_cast<int>(made)) return;
    if (made == Made::MediaEngine) {
        traceNote(L"videos play through Media Foundation's media engine");
    } else if (FAILED(mediaEngineResult)) {
        traceFailure(L"videos play through MFPlay: making a media engine", mediaEngineResult);
    } else {
        traceNote(L"videos play through MFPlay, as asked");
    }
}

}  // namespace

std::unique_ptr<VideoPlayer> createVideoPlayer(PlayerChoice choice, const PlayerSetup& setup, bool toFollow,
                                               HRESULT& result) {
    HRESULT mediaEngineResult = S_OK;
    if (choice == PlayerChoice::Automatic || toFollow) {
        if (std::unique_ptr<VideoPlayer> player = MediaEnginePlayer::create(setup, mediaEngineResult)) {
            traceWhenNew(Made::MediaEngine, S_OK);
            result = S_OK;
            return player;
        }
    }
    if (toFollow) {
        result = FAILED(mediaEngineResult) ? mediaEngineResult : E_NOTIMPL;
        return nullptr;
    }
    // Windows 7 has no media engine (it came with Windows 8), and a system without a
    // usable Direct3D 11 device cannot feed one.
    std::unique_ptr<VideoPlayer> player = MfPlayPlayer::create(setup, result);
    if (player) traceWhenNew(Made::MfPlay, mediaEngineResult);
    return player;
}
