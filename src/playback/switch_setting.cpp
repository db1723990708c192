#include "playback/switch_setting.h"

#include "core/setting_text.h"
#include "playback/settings_file.h"

bool storedSwitch(const SwitchSetting& setting) {
    return switchFromText(readSetting(setting.key, switchText(setting.byDefault)));
}

bool saveSwitch(const SwitchSetting& setting, bool on) { return writeSetting(setting.key, switchText(on), setting.what); }
