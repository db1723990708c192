#include "playback/all_monitors_setting.h"

#include "core/all_monitors_setting.h"
#include "playback/settings_file.h"

namespace {

// "所有显示器": its GBK bytes, and its characters.
constexpr IniName kKey{"\xCB\xF9\xD3\xD0\xCF\xD4\xCA\xBE\xC6\xF7", u"所有显示器"};

}  // namespace

bool storedAllMonitors() { return allMonitorsFromText(readSetting(kKey, allMonitorsText(kDefaultAllMonitors))); }

void saveAllMonitors(bool allMonitors) { writeSetting(kKey, allMonitorsText(allMonitors), L"the choice of monitors"); }
