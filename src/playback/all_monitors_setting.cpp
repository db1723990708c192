/*
 * Translates the monitor choice between a bool and its settings text; reading and writing must
 * share the same key bytes to find each other.
 */
#include "playback/all_monitors_setting.h"

#include "core/all_monitors_setting.h"
#include "playback/settings_file.h"

namespace {

// GBK bytes of "所有显示器".
constexpr char kKeyGbk[] = "\xCB\xF9\xD3\xD0\xCF\xD4\xCA\xBE\xC6\xF7";

}  // namespace

bool storedAllMonitors() { return allMonitorsFromText(readSetting(kKeyGbk, allMonitorsText(kDefaultAllMonitors))); }

void saveAllMonitors(bool allMonitors) { writeSetting(kKeyGbk, allMonitorsText(allMonitors), L"the choice of monitors"); }
