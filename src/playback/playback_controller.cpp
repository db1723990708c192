#include "playback/playback_controller.h"

#include "core/pause_policy.h"
#include "core/playback_pass.h"
#include "core/playlist.h"
#include "core/record_edit.h"
#include "core/shuffle_order.h"
#include "globals/globals.h"
#include "util/ansi_text.h"
#include "util/file_io.h"
#include "util/repeating_timer.h"
#include "util/trace.h"


#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <utility>

namespace {

// The wallpaper engine of the globals.
class WallpaperEngine : public ControlledEngine {
public:
    void open(const std::string& path) override { globals().player.open(path); }
    void setNext(const std::string& path) override { globals().player.setNext(path); }
    void play() override { globals().player.play(); }
    void pause() override { globals().player.pause(); }
    void close() override { globals().player.close(); }
    int getState() override { return globals().player.getState(); }
    int getPosition() override { return globals().player.getPosition(); }
    void setPosition(int positionMs) override { globals().player.setPosition(positionMs); }
};

// A video to go on with, from a position.
struct GoOn {
    int index = 0;
    int positionMs = 0;
};

// The controller's own state: who listens, the pass over the library under way, and
// why the engine is held.
struct Controller {
    explicit Controller(const PlaybackControllerSetup& setup)
        : releaseHiddenAfterMs(setup.releaseHiddenAfterMs), retryAfterMs(setup.retryNothingPlayableAfterMs) {
        static WallpaperEngine wallpaperEngine;
        engine = setup.engine ? setup.engine : &wallpaperEngine;
    }

    ControlledEngine* engine;
    // A paused wallpaper that nobody can see still keeps its player, decoders and
    // renderers busy; after this long hidden the video is let go, and opened again where
    // it was once the desktop shows. Shorter covers keep the instant resume.
    UINT releaseHiddenAfterMs;
    UINT retryAfterMs;  // after a pass that found nothing playable
    std::function<void(const std::string&)> nowPlaying;
    std::function<void()> nothingPlayable;
    std::function<void(bool)> playing;
    PlaybackPass pass;
    PausePolicy pause;
    std::optional<GoOn> released;  // let go while hidden; opened again once seen
    std::optional<GoOn> resuming;  // opened again; put back where it was once it plays
    RepeatingTimer releaseTimer;
    RepeatingTimer retryTimer;
    bool shuffle = false;
    std::mt19937 random{std::random_device{}()};
    ShuffleOrder shuffleOrder{[this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }};
};

std::unique_ptr<Controller>& controllerInstance() {
    static std::unique_ptr<Controller> instance = std::make_unique<Controller>(PlaybackControllerSetup{});
    return instance;
}

Controller& controller() { return *controllerInstance(); }

ControlledEngine& engine() { return *controller().engine; }

int libraryCount() { return static_cast<int>(globals().videoPaths.size()); }

const std::string& videoPath(int index) { return globals().videoPaths[static_cast<size_t>(index) - 1]; }

void beginPassAt(int index, StepDirection direction);

// The engine makes the video that follows the current one ready ahead of its end. One
// whose file is missing is none: the end passes over it as over any.
void tellEngineWhatFollows() {
    if (controller().released || globals().currentIndex < 1 || globals().currentIndex > libraryCount()) return;
    const int following = followingVideoIndex();
    const bool present = following >= 1 && videoFileExists(videoPath(following));
    engine().setNext(present ? videoPath(following) : std::string());
}

// The next pass over the library, a while after one found nothing that plays.
void retryLater() {
    Controller& c = controller();
    if (c.retryTimer.running()) return;
    if (!c.retryTimer.start(c.retryAfterMs, [] {
            if (controller().pass.givenUp() && libraryCount() > 0) {
                traceNote(L"trying the library again");
                beginPassAt(std::clamp(globals().currentIndex, 1, libraryCount()), StepDirection::Forward);
            }
            return false;
        })) {
        traceLastError(L"starting the timer that tries the library again");
    }
}

void reportNothingPlayable() {
    traceNote(L"no video of the library could be played");
    Controller& c = controller();
    if (c.nothingPlayable) c.nothingPlayable();
    // Nothing plays: the button offers to play, which tries again.
    if (c.playing) c.playing(false);
    retryLater();
}

// The video after `current` in the direction of travel: in record order, or in shuffle
// one not yet played this round forward and what played backward.
int stepFrom(int current, int count, StepDirection direction) {
    Controller& c = controller();
    if (!c.shuffle) return stepIndex(current, count, direction);
    return direction == StepDirection::Forward ? c.shuffleOrder.next(current, count)
                                               : c.shuffleOrder.previous(current, count);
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
        if (controller().shuffle) controller().shuffleOrder.chose(index);
        pass.attempt();
        if (videoFileExists(path)) {
            engine().open(path);
            tellEngineWhatFollows();
            if (controller().nowPlaying) controller().nowPlaying(path);
            return;
        }
        traceNote(L"video file missing: " + widenAnsi(path));
        if (!pass.failed(count)) {
            reportNothingPlayable();
            return;
        }
        index = stepFrom(index, count, pass.direction());
    }
}

void apply(EngineAction action) {
    if (action == EngineAction::play) engine().play();
    if (action == EngineAction::pause) engine().pause();
}

// The play button shows what the user asked for; a pause while nobody can see the
// wallpaper is no pause of theirs.
void showUserWish() {
    if (controller().playing) controller().playing(!controller().pause.userPaused());
}

void beginPassAt(int index, StepDirection direction) {
    controller().retryTimer.stop();
    controller().released.reset();
    controller().resuming.reset();
    controller().pass.begin(direction);
    tryFrom(index);
}

void releaseIfStillHidden() {
    Controller& c = controller();
    if (!c.pause.hidden() || c.released || globals().currentIndex < 1) return;
    // Also a pause the player never confirmed: closing ends that too.
    const int state = engine().getState();
    if (state != APLAYER_PAUSED && state != APLAYER_PAUSING) return;
    c.released = GoOn{globals().currentIndex, engine().getPosition()};
    c.pause.engineReleased();
    engine().close();
}

void releaseLaterIfStillHidden() {
    RepeatingTimer& timer = controller().releaseTimer;
    if (timer.running()) return;
    if (!timer.start(controller().releaseHiddenAfterMs, [] {
            releaseIfStillHidden();
            return false;
        })) {
        traceLastError(L"starting the timer that lets a hidden video go");
    }
}

}  // namespace

void CALLBACK onEngineStateChanged(int previousState, int newState) {
    Controller& c = controller();
    // Notifications arrive after the fact: when the engine has moved on meanwhile (another
    // video was opened, or it was paused or resumed again), this news is old.
    if (newState != engine().getState()) return;
    if (newState == APLAYER_PLAYING) {
        c.pass.playing();
        const std::optional<GoOn> goOn = std::exchange(c.resuming, std::nullopt);
        const bool resumed = goOn && goOn->index == globals().currentIndex;
        // An engine that cannot seek plays the video from its start.
        if (resumed && goOn->positionMs > 0) engine().setPosition(goOn->positionMs);
        apply(c.pause.enginePlaying(resumed));
        showUserWish();
        return;
    }
    if (newState == APLAYER_PAUSED) {
        c.pause.enginePaused();
        showUserWish();
        if (c.pause.hidden()) releaseLaterIfStillHidden();
        return;
    }
    // Let go on purpose, or closed with no video left: nothing failed.
    if (newState != APLAYER_IDLE || c.released || globals().currentIndex < 1) return;
    const int current = globals().currentIndex;
    const int count = libraryCount();
    if (previousState == APLAYER_ENDED) {
        // The video the engine was told of (followingVideoIndex): it plays on from the end.
        beginPassAt(stepFrom(current, count, StepDirection::Forward), StepDirection::Forward);
        return;
    }
    // The video could not be played, or stopped playing on an error.
    if (c.pass.givenUp()) return;
    if (c.pass.failed(count)) tryFrom(stepFrom(current, count, c.pass.direction()));
    else reportNothingPlayable();
}

void resetPlaybackController(const PlaybackControllerSetup& setup) {
    controllerInstance() = std::make_unique<Controller>(setup);
}

void togglePlayPause() {
    if (controller().pass.givenUp() && libraryCount() > 0) {
        // Nothing could be played: the user's play is a wish to try again.
        beginPassAt(std::clamp(globals().currentIndex, 1, libraryCount()), StepDirection::Forward);
        return;
    }
    const int state = engine().getState();
    PausePolicy& pause = controller().pause;
    const bool wasAutoPaused = pause.autoPaused();
    apply(pause.userToggled(state == APLAYER_PAUSED || state == APLAYER_PAUSING));
    // While the wallpaper is hidden the engine stays as it is and says nothing: the
    // button follows the user's wish straight away.
    if (wasAutoPaused) showUserWish();
}

void setWallpaperVisible(bool canBeSeen) { holdPlayback(HoldReason::hidden, !canBeSeen); }

void holdPlayback(HoldReason reason, bool holds) {
    Controller& c = controller();
    const int state = engine().getState();
    const EngineAction action =
        c.pause.holdChanged(reason, holds, state == APLAYER_PLAYING || state == APLAYER_PLAY_STARTING);
    if (c.pause.hidden()) {
        apply(action);
        releaseLaterIfStillHidden();
        return;
    }
    c.releaseTimer.stop();
    // A video let go while hidden comes back once the desktop shows, also while another
    // reason still holds it: then it shows its still picture.
    if (const std::optional<GoOn> released = c.released) {
        resumeVideoAt(released->index, released->positionMs);
        return;
    }
    apply(action);
}

void resumeVideoAt(int index, int positionMs) {
    if (index < 1 || index > libraryCount()) return;
    beginPassAt(index, StepDirection::Forward);
    if (globals().currentIndex == index) controller().resuming = GoOn{index, positionMs};
}

int playbackPositionMs() {
    const Controller& c = controller();
    if (c.released) return c.released->positionMs;
    if (c.resuming) return c.resuming->positionMs;
    return engine().getPosition();
}

bool userPausedPlayback() { return controller().pause.userPaused(); }

void playPrevious() {
    beginPassAt(stepFrom(globals().currentIndex, libraryCount(), StepDirection::Backward), StepDirection::Backward);
}

void playNext() {
    beginPassAt(stepFrom(globals().currentIndex, libraryCount(), StepDirection::Forward), StepDirection::Forward);
}

void setShuffle(bool on) {
    Controller& c = controller();
    if (c.shuffle == on) return;
    c.shuffle = on;
    c.shuffleOrder.clear();
    // The round begins with the video playing now.
    if (on) c.shuffleOrder.chose(globals().currentIndex);
    tellEngineWhatFollows();
}

int followingVideoIndex() {
    Controller& c = controller();
    const int current = globals().currentIndex;
    const int count = libraryCount();
    return c.shuffle ? c.shuffleOrder.upcoming(current, count) : nextIndex(current, count);
}

bool shuffleOn() { return controller().shuffle; }

namespace {

// A video to go on with follows its video's new place; one removed is dropped.
template <typename Map>
void remapGoOn(std::optional<GoOn>& goOn, const Map& map) {
    if (!goOn) return;
    goOn->index = map(goOn->index);
    if (goOn->index < 1) goOn.reset();
}

}  // namespace

void onVideoRemoved(int index) {
    Controller& c = controller();
    const int current = globals().currentIndex;
    const auto map = [index](int i) { return indexAfterRemoval(i, index); };
    remapGoOn(c.released, map);
    remapGoOn(c.resuming, map);
    if (c.shuffle) c.shuffleOrder.removed(index);
    if (current != index) {
        globals().currentIndex = map(current);
        tellEngineWhatFollows();
        return;
    }
    // The video playing went: the one after it plays, nothing when it was the last.
    const int count = libraryCount();
    globals().currentIndex = 0;
    if (count == 0) {
        c.released.reset();
        c.resuming.reset();
        c.retryTimer.stop();
        engine().close();
        return;
    }
    const int next = c.shuffle ? c.shuffleOrder.next(0, count) : (index <= count ? index : 1);
    beginPassAt(next, StepDirection::Forward);
}

void onVideoMoved(int from, int before) {
    if (!moveChangesOrder(from, before)) return;
    Controller& c = controller();
    const auto map = [from, before](int i) { return indexAfterMove(i, from, before); };
    // The video playing goes on; "next" follows the new order.
    if (globals().currentIndex > 0) globals().currentIndex = map(globals().currentIndex);
    remapGoOn(c.released, map);
    remapGoOn(c.resuming, map);
    if (c.shuffle) c.shuffleOrder.moved(from, before);
    tellEngineWhatFollows();
}

void playVideoAt(int index) {
    if (index < 1 || index > libraryCount()) return;
    beginPassAt(index, StepDirection::Forward);
}

void onVideoAdded(int index) {
    // Nothing opened yet means the library was empty: the first video added plays.
    if (controller().pass.givenUp() || globals().currentIndex == 0) {
        playVideoAt(index);
        return;
    }
    // Perhaps the one to follow the current video now.
    tellEngineWhatFollows();
}

// Wide, and in the form without a length limit: the ANSI call reports a path of
// MAX_PATH characters or more as missing.
bool videoFileExists(const std::string& path) { return pathExists(widenAnsi(path)); }

void setNowPlayingListener(std::function<void(const std::string& videoPath)> listener) {
    controller().nowPlaying = std::move(listener);
}

void setNothingPlayableListener(std::function<void()> listener) {
    controller().nothingPlayable = std::move(listener);
}

void setPlayingListener(std::function<void(bool playing)> listener) { controller().playing = std::move(listener); }
