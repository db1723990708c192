#include "playback/volume_setting.h"

#include "core/volume.h"
#include "globals/globals.h"
#include "playback/control_panel.h"
#include "playback/settings_file.h"

namespace {

// "音量调节": its GBK bytes, and its characters.
constexpr IniName kKey{"\xD2\xF4\xC1\xBF\xB5\xF7\xBD\xDA", u"音量调节"};

}  // namespace

std::wstring volumeSettingsPath() { return settingsFilePath(); }

int storedVolume() { return volumeFromText(readSetting(kKey, volumeText(kDefaultVolume))); }

void playAtVolume(int volume) { globals().player.setVolume(volume); }

void storeVolume(int volume) { writeSetting(kKey, volumeText(volume), L"the volume"); }

void saveVolume(int volume) {
    playAtVolume(volume);
    storeVolume(volume);
}

void connectVolumeSlider(ControlPanel& panel) {
    panel.onVolumeChanged = playAtVolume;
    panel.onVolumeToStore = storeVolume;
}

void applyStoredVolume(ControlPanel& panel) {
    const int volume = storedVolume();
    globals().player.setVolume(volume);
    // Text that is no number gives volume 0 and so position 101, which the slider holds at 100.
    panel.setVolumeSliderPosition(invertVolume(volume));
}
