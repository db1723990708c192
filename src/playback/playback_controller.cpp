#include "playback/playback_controller.h"

#include "core/playback_pass.h"
#include "core/playlist.h"
#include "globals/globals.h"
#include "util/ansi_text.h"
#include "util/trace.h"

#include <shlwapi.h>

namespace {

// The controller's own state: who listens, and the pass over the library under way.
struct Controller {
    std::function<void(const std::string&)> nowPlaying;
    std::function<void()> nothingPlayable;
    std::function<void(bool)> playing;
    PlaybackPass pass;
};

Controller& controller() {
    static Controller state;
    return state;
}

int libraryCount() { return static_cast<int>(globals().videoPaths.size()); }

const std::string& videoPath(int index) { return globals().videoPaths[static_cast<size_t>(index) - 1]; }

void reportNothingPlayable() {
    traceNote(L"no video of the library could be played");
    if (controller().nothingPlayable) controller().nothingPlayable();
}

// Opens video `index`, or when its file is missing the first one after it (in the
// pass's direction) whose file is there.
void tryFrom(int index) {
    PlaybackPass& pass = controller().pass;
    const int count = libraryCount();
    while (index >= 1 && index <= count) {
        // A copy: opening may run handlers that reload the library.
        const std::string path = videoPath(index);
        globals().currentIndex = index;
        pass.attempt();
        if (videoFileExists(path)) {
            globals().player.open(path);
            if (controller().nowPlaying) controller().nowPlaying(path);
            return;
        }
        traceNote(L"video file missing: " + widenAnsi(path));
        if (!pass.failed(count)) {
            reportNothingPlayable();
            return;
        }
        index = stepIndex(index, count, pass.direction());
    }
}

void beginPassAt(int index, StepDirection direction) {
    controller().pass.begin(direction);
    tryFrom(index);
}

}  // namespace

void CALLBACK onEngineStateChanged(int previousState, int newState) {
    PlaybackPass& pass = controller().pass;
    // Every pause and play reaches the play button in the order the engine made them, so
    // the last one it hears is the engine's state.
    if (controller().playing && (newState == APLAYER_PAUSED || newState == APLAYER_PLAYING)) {
        controller().playing(newState == APLAYER_PLAYING);
    }
    // Notifications arrive after the fact: when the engine has moved on meanwhile (another
    // video was opened), this news is old.
    if (newState != globals().player.getState()) return;
    if (newState == APLAYER_PLAYING) pass.playing();
    if (newState != APLAYER_IDLE) return;
    const int current = globals().currentIndex;
    const int count = libraryCount();
    if (previousState == APLAYER_ENDED) {
        beginPassAt(nextIndex(current, count), StepDirection::Forward);
        return;
    }
    // The video could not be played, or stopped playing on an error.
    if (pass.givenUp()) return;
    if (pass.failed(count)) tryFrom(stepIndex(current, count, pass.direction()));
    else reportNothingPlayable();
}

void togglePlayPause() {
    const int state = globals().player.getState();
    if (state == APLAYER_PAUSED || state == APLAYER_PAUSING) {
        globals().player.play();
    } else {
        globals().player.pause();
    }
}

void playPrevious() { beginPassAt(previousIndex(globals().currentIndex, libraryCount()), StepDirection::Backward); }

void playNext() { beginPassAt(nextIndex(globals().currentIndex, libraryCount()), StepDirection::Forward); }

void playVideoAt(int index) {
    if (index < 1 || index > libraryCount()) return;
    beginPassAt(index, StepDirection::Forward);
}

void onVideoAdded(int index) {
    // Nothing opened yet means the library was empty: the first video added plays.
    if (controller().pass.givenUp() || globals().currentIndex == 0) playVideoAt(index);
}

bool videoFileExists(const std::string& path) { return ::PathFileExistsA(path.c_str()) == TRUE; }

void setNowPlayingListener(std::function<void(const std::string& videoPath)> listener) {
    controller().nowPlaying = std::move(listener);
}

void setNothingPlayableListener(std::function<void()> listener) {
    controller().nothingPlayable = std::move(listener);
}

void setPlayingListener(std::function<void(bool playing)> listener) { controller().playing = std::move(listener); }
