/*
 * Turns the all-monitors choice into text and back as a plain switch.
 */
#include "core/all_monitors_setting.h"

#include "core/setting_text.h"

bool allMonitorsFromText(std::string_view text) { return switchFromText(text); }

std::string allMonitorsText(bool allMonitors) { return switchText(allMonitors); }
