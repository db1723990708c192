#pragma once
// The settings file's bytes for the choice of monitors, as the program writes them:
// section "程序设置", key "所有显示器", "1" for every monitor and "0" for the primary alone,
// the names stored as their GBK bytes.

#include <string>

// The key's line.
inline std::string allMonitorsLine(bool allMonitors) {
    std::string line = "\xCB\xF9\xD3\xD0\xCF\xD4\xCA\xBE\xC6\xF7=";
    line += allMonitors ? '1' : '0';
    return line;
}

// A whole settings file holding that line alone.
inline std::string allMonitorsSettingsFile(bool allMonitors) {
    std::string file = "[\xB3\xCC\xD0\xF2\xC9\xE8\xD6\xC3]\r\n";
    file += allMonitorsLine(allMonitors);
    file += "\r\n";
    return file;
}
