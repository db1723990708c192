#include "playback/playback_controller.h"

#include "core/playlist.h"
#include "globals/globals.h"

#include <shlwapi.h>

namespace {

std::function<void(const std::string&)>& nowPlayingListener() {
    static std::function<void(const std::string&)> listener;
    return listener;
}

std::function<void(bool)>& playingListener() {
    static std::function<void(bool)> listener;
    return listener;
}

int libraryCount() { return static_cast<int>(globals().videoPaths.size()); }

const std::string& videoPath(int index) { return globals().videoPaths[static_cast<size_t>(index) - 1]; }

}  // namespace

void CALLBACK onEngineStateChanged(int previousState, int newState) {
    if (playingListener() && (newState == APLAYER_PAUSED || newState == APLAYER_PLAYING)) {
        playingListener()(newState == APLAYER_PLAYING);
    }
    if (previousState == APLAYER_ENDED && newState == APLAYER_IDLE) {
        const int next = advanceAfterEnd(globals().currentIndex, libraryCount(),
                                         [](int index) { return videoFileExists(videoPath(index)); });
        playVideoAt(next);
    }
}

void togglePlayPause() {
    const int state = globals().player.getState();
    if (state == APLAYER_PAUSED || state == APLAYER_PAUSING) {
        globals().player.play();
    } else {
        globals().player.pause();
    }
}

void playPrevious() { playVideoAt(previousIndex(globals().currentIndex, libraryCount())); }

void playNext() { playVideoAt(nextIndex(globals().currentIndex, libraryCount())); }

void playVideoAt(int index) {
    if (index < 1 || index > libraryCount()) return;
    // A copy: opening may run handlers that reload the library.
    const std::string path = videoPath(index);
    globals().currentIndex = index;
    globals().player.open(path);
    if (nowPlayingListener()) nowPlayingListener()(path);
}

bool videoFileExists(const std::string& path) { return ::PathFileExistsA(path.c_str()) == TRUE; }

void setNowPlayingListener(std::function<void(const std::string& videoPath)> listener) {
    nowPlayingListener() = std::move(listener);
}

void setPlayingListener(std::function<void(bool playing)> listener) { playingListener() = std::move(listener); }
