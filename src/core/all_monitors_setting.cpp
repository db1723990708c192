/*
 * Reads any nonzero leading integer as on, yet writes only "1" or "0".
 */
#include "core/all_monitors_setting.h"

#include "core/setting_text.h"

bool allMonitorsFromText(std::string_view text) { return leadingInteger(text) != 0; }

std::string allMonitorsText(bool allMonitors) { return allMonitors ? "1" : "0"; }
