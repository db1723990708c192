#pragma once
// On/off settings of the program, each a key of its own in the settings file
// (playback/settings_file.h) holding "1" or "0" (core/setting_text.h).

#include "core/ini_text.h"

struct SwitchSetting {
    IniName key;
    bool byDefault;     // when the file or the key is missing
    const wchar_t* what;  // its name in the diagnostic trace
};

// "随机播放": the library plays in shuffle; off unless chosen.
inline constexpr SwitchSetting kShuffleSetting{{"\xCB\xE6\xBB\xFA\xB2\xA5\xB7\xC5", u"随机播放"}, false, L"shuffle"};
// "开机启动": the program starts with Windows; on unless switched off.
inline constexpr SwitchSetting kAutostartSetting{{"\xBF\xAA\xBB\xFA\xC6\xF4\xB6\xAF", u"开机启动"}, true,
                                                 L"the choice of starting with Windows"};

bool storedSwitch(const SwitchSetting& setting);
// Stores it; false (and a trace line) when the file could not be written.
bool saveSwitch(const SwitchSetting& setting, bool on);
