#pragma once
// Which video of the library plays: the engine's state notifications, play/pause,
// previous and next. The library is globals().videoPaths; the video playing is
// globals().currentIndex (from 1; 0 before any). Everything runs on the UI thread:
// the engine delivers its notifications there.
//
// What follows the current video (at its end, and for "next") is decided by one function,
// followingVideoIndex(), and the engine is told it after every open (and when the library
// changes), so that it can make that video ready before the end and play it on without a
// gap: at the end the controller opens the same video, which the engine then finds
// playing. The engine never guesses what comes next.
//
// A video that cannot be played (missing, unreadable, not a video, a codec or decoder
// failure) is passed over for the next one in the direction of travel, whichever way it
// was reached. When a whole pass over the library finds no video that plays, the
// nothing-playable listener hears it, the play button offers to play, and the library is
// tried again later (a file on a share that comes back, a drive plugged in again), and at
// once on the next choice of a video (a tile, previous, next, play, an added video). It
// never gives up for good.

#include "core/pause_policy.h"

#include <windows.h>

#include <functional>
#include <string>

// The engine as the controller drives it. The program's drives globals().player; tests
// give one of their own to follow the controller's bookkeeping without a player.
class ControlledEngine {
public:
    virtual ~ControlledEngine() = default;
    virtual void open(const std::string& path) = 0;
    // The video that follows the one opened when it ends ("": none), for the engine to
    // make ready ahead of that end.
    virtual void setNext(const std::string& path) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void close() = 0;
    virtual int getState() = 0;
    virtual int getPosition() = 0;
    virtual void setPosition(int positionMs) = 0;
};

// What the controller drives, and how long a hidden video is held before it is let go.
struct PlaybackControllerSetup {
    ControlledEngine* engine = nullptr;  // null: the wallpaper engine, globals().player
    UINT releaseHiddenAfterMs = 15000;
    // After a pass over the library found nothing that plays, the next pass starts this
    // much later. Each costs at most an open timeout per video, so a minute apart they
    // cost next to nothing.
    UINT retryNothingPlayableAfterMs = 60000;
};

// Puts the controller in the state of a program that just started: no listeners, no
// pass over the library, no pause, nothing let go; from then on it drives `setup`'s
// engine. The controller's state is the process's, as the program has one wallpaper:
// tests start each case from here.
void resetPlaybackController(const PlaybackControllerSetup& setup = {});

// The engine's notification routine. When a video has played to its end (6 → 0), opens
// the next one; when the engine fell back to idle otherwise (the video could not be
// played), goes on past it.
void CALLBACK onEngineStateChanged(int previousState, int newState);

// The user's play/pause: paused (3) or pausing (2) resumes; any other state pauses.
// When no video could be played, play tries the library again at once.
// While the wallpaper cannot be seen the engine stays paused, and the user's choice
// applies once it can.
void togglePlayPause();

// Whether anyone can see the wallpaper. While nobody can, the engine is paused, and
// after a while the video is let go (closed) so that nothing works for it; once it can
// be seen again, it goes on where it was, unless the user paused it.
void setWallpaperVisible(bool canBeSeen);

// One of the system's reasons to hold the wallpaper still began or ended (the remote
// session, battery saver; being hidden is setWallpaperVisible). While any holds, the
// engine stays paused as while hidden, and goes on once none does, unless the user
// paused it; only being hidden lets the video go after a while.
void holdPlayback(HoldReason reason, bool holds);

// Opens video `index` again (a new engine, or one that let it go) and, once it plays,
// puts it back at `positionMs` where the engine can seek; the user's pause still holds.
void resumeVideoAt(int index, int positionMs);

// Where the current video stands, also while it is let go or not yet put back.
int playbackPositionMs();

// The user's pause is in force (also one made while the wallpaper was hidden).
bool userPausedPlayback();
// Previous and next in record order, or in shuffle: next a video not yet played in this
// round (each once per round), previous back through what played. Next plays the video
// that followingVideoIndex() names.
void playPrevious();
void playNext();

// Shuffle on or off (off as the program starts); the end of a video and "next" follow it,
// and the engine learns what follows now.
void setShuffle(bool on);
bool shuffleOn();

// The library's records changed (globals().videoPaths is already the new library):
// video `index` was removed, or video `from` was moved before `before`
// (core/record_edit.h). The video playing goes on where it now stands; when it was the
// one removed, the one after it plays (in shuffle: one not yet played), and when it was
// the last video, the engine closes and shows its idle picture. The engine learns what
// follows now.
void onVideoRemoved(int index);
void onVideoMoved(int from, int before);

// The video that follows the current one at its end and for "next": the one after it in
// the library's order (the first after the last), in shuffle the one the shuffle's order
// has chosen to come next; 0 for an empty library. The same answer until the current
// video, the library or the shuffle changes: the engine is told it ahead of the end, and
// the end then opens it.
int followingVideoIndex();

// Opens video `index` (from 1) of the library, or the first playable one after it, makes
// it the current one and reports it as now playing. Does nothing for an index outside
// the library.
void playVideoAt(int index);

// A video was added to the library at `index`: when no video could be played, or none
// was ever opened (the library was empty), it is tried at once. Otherwise the video that
// plays goes on, and the engine learns what follows it now.
void onVideoAdded(int index);

bool videoFileExists(const std::string& path);

// Who hears which video was opened (the program names it in MainWindow's title). Set
// once while the program starts; an empty function hears nothing.
void setNowPlayingListener(std::function<void(const std::string& videoPath)> listener);

// Who hears whether playback stands paused by the user (false) or goes on (true): the
// program shows it on the play button. A pause while the wallpaper is hidden is not told.
// Set once while the program starts; an empty function hears nothing.
void setPlayingListener(std::function<void(bool playing)> listener);

// Who hears that no video of the library could be played (the program says so in
// MainWindow's title). Set once while the program starts.
void setNothingPlayableListener(std::function<void()> listener);
