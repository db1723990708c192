#pragma once
// Which video of the library plays: the engine's state notifications, play/pause,
// previous and next. The library is globals().videoPaths; the video playing is
// globals().currentIndex (from 1; 0 before any). Everything runs on the UI thread:
// the engine delivers its notifications there.

#include <windows.h>

#include <functional>
#include <string>

// The engine's notification routine: when a video has played to its end (6 → 0), opens
// the next one, skipping at most one missing file.
void CALLBACK onEngineStateChanged(int previousState, int newState);

// Paused (3) or pausing (2) resumes; any other state pauses.
void togglePlayPause();
void playPrevious();
void playNext();

// Opens video `index` (from 1) of the library, makes it the current one and reports it
// as now playing. Does nothing for an index outside the library.
void playVideoAt(int index);

bool videoFileExists(const std::string& path);

// Who hears which video was opened (the program names it in MainWindow's title). Set
// once while the program starts; an empty function hears nothing.
void setNowPlayingListener(std::function<void(const std::string& videoPath)> listener);

// Who hears that the engine started playing (true) or paused (false): the program shows
// it on the play button. Set once while the program starts; an empty function hears nothing.
void setPlayingListener(std::function<void(bool playing)> listener);
