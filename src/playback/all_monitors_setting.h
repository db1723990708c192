#pragma once
// Whether the wallpaper plays on every monitor or on the primary one alone, kept in the
// settings file (playback/settings_file.h) under the key "所有显示器": "1" or "0".

// The stored choice: the primary monitor alone (false) when the file or the key is
// missing.
bool storedAllMonitors();

// Stores the choice; a failed write goes to the diagnostic trace.
void saveAllMonitors(bool allMonitors);
