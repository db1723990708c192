/*
 * Makes a session's player, trying the media engine first unless MFPlay is asked for, and traces
 * the choice.
 */
#include "engine/players/video_player.h"

#include "engine/players/media_engine_player.h"
#include "engine/players/mfplay_player.h"
#include "util/trace.h"

#include <string>

namespace {

enum class Made { MediaEngine, MfPlay };

std::wstring madeText(Made made, HRESULT mediaEngineResult) {
    if (made == Made::MediaEngine) return L"videos play through Media Foundation's media engine";
    // A failure means the media engine was tried; S_OK is the untouched start value when MFPlay
    // was chosen outright.
    if (FAILED(mediaEngineResult)) {
        return traceFailureText(L"videos play through MFPlay: making a media engine", mediaEngineResult);
    }
    return L"videos play through MFPlay, as asked";
}

void traceWhenNew(Made made, HRESULT mediaEngineResult) {
    static TracedChoice traced;
    traced.trace(static_cast<int>(made), madeText(made, mediaEngineResult));
}

}  // namespace

std::unique_ptr<VideoPlayer> createVideoPlayer(PlayerChoice choice, const PlayerSetup& setup, bool toFollow,
                                               HRESULT& result) {
    HRESULT mediaEngineResult = S_OK;
    // A follower tries the media engine even when the choice is MfPlay, as MfPlayPlayer leaves
    // canFollow() false.
    if (choice == PlayerChoice::Automatic || toFollow) {
        if (std::unique_ptr<VideoPlayer> player = MediaEnginePlayer::create(setup, mediaEngineResult)) {
            traceWhenNew(Made::MediaEngine, S_OK);
            result = S_OK;
            return player;
        }
    }
    if (toFollow) {
        // Null must come with a failure: on any other result runSession enters its loop, which
        // uses the player.
        result = FAILED(mediaEngineResult) ? mediaEngineResult : E_NOTIMPL;
        return nullptr;
    }
    // Windows 7 has no media engine (it came with Windows 8), and a system without a
    // usable Direct3D 11 device cannot feed one.
    std::unique_ptr<VideoPlayer> player = MfPlayPlayer::create(setup, result);
    // `result` now holds MFPlay's outcome; the media engine's is kept apart for the trace.
    if (player) traceWhenNew(Made::MfPlay, mediaEngineResult);
    return player;
}
