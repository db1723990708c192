/*
 * Keeps one on/off setting: both functions pass the same constant, with its key in two encodings
 * and its default, to the shared switch code.
 */
#include "playback/all_monitors_setting.h"

#include "core/all_monitors_setting.h"
#include "playback/switch_setting.h"

namespace {

// "所有显示器": its GBK bytes, and its characters.
constexpr SwitchSetting kAllMonitorsSetting{{"\xCB\xF9\xD3\xD0\xCF\xD4\xCA\xBE\xC6\xF7", u"所有显示器"},
                                            kDefaultAllMonitors, L"the choice of monitors"};

}  // namespace

bool storedAllMonitors() { return storedSwitch(kAllMonitorsSetting); }

void saveAllMonitors(bool allMonitors) { saveSwitch(kAllMonitorsSetting, allMonitors); }
