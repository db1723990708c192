/*
 * Keeps the volume as text in the settings file and carries it to the engine and to the slider,
 * which runs inverted.
 */
#include "playback/volume_setting.h"

#include "core/volume.h"
#include "globals/globals.h"
#include "playback/control_panel.h"
#include "playback/settings_file.h"

namespace {

// GBK bytes of "音量调节".
constexpr char kKeyGbk[] = "\xD2\xF4\xC1\xBF\xB5\xF7\xBD\xDA";

}  // namespace

std::wstring volumeSettingsPath() { return settingsFilePath(); }

int storedVolume() { return volumeFromText(readSetting(kKeyGbk, volumeText(kDefaultVolume))); }

void saveVolume(int volume) {
    globals().player.setVolume(volume);
    writeSetting(kKeyGbk, volumeText(volume), L"the volume");
}

void applyStoredVolume(ControlPanel& panel) {
    const int volume = storedVolume();
    globals().player.setVolume(volume);
    // Text that is no number gives volume 0 and so position 101, which the slider holds at 100.
    panel.setVolumeSliderPosition(invertVolume(volume));
}
