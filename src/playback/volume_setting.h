#pragma once
// The volume kept between runs: the engine's volume, the panel's slider (at 101 − the
// volume) and rovedurarazi.ini beside the program, section "程序设置", key "音量调节",
// holding the volume as decimal text. Section and key are stored as the GBK bytes of
// those names whatever the system's code page.

#include <string>

class ControlPanel;

// The settings file: rovedurarazi.ini in the program's folder.
std::wstring volumeSettingsPath();

// The stored volume: 100 when the file or the key is missing, 0 for text that is not
// a number.
int storedVolume();

// Sets the engine's volume (0 plays at 80).
void playAtVolume(int volume);
// Stores the volume; a failed write goes to the diagnostic trace.
void storeVolume(int volume);
// Both.
void saveVolume(int volume);

// The panel's slider plays at every position it reaches and stores the volume as the
// panel paces it (ControlPanel::onVolumeToStore).
void connectVolumeSlider(ControlPanel& panel);

// At start-up, once the panel exists: the stored volume into the engine and the slider.
void applyStoredVolume(ControlPanel& panel);
