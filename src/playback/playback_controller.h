#pragma once
// Which video of the library plays: the engine's state notifications, play/pause,
// previous and next. The library is globals().videoPaths; the video playing is
// globals().currentIndex (from 1; 0 before any). Everything runs on the UI thread:
// the engine delivers its notifications there.

#include <windows.h>

#include <string>

// The engine's notification routine: when a video has played to its end (6 → 0), opens
// the next one, skipping at most one missing file.
void CALLBACK onEngineStateChanged(int previousState, int newState);

// Paused (3) or pausing (2) resumes; any other state pauses.
void togglePlayPause();
void playPrevious();
void playNext();

// Opens video `index` (from 1) of the library, makes it the current one and names it
// in MainWindow's title. Does nothing for an index outside the library.
void playVideoAt(int index);

bool videoFileExists(const std::string& path);

// Writes the display name of `path` as MainWindow's title.
void showNowPlaying(const std::string& path);
