#pragma once
// Whether the wallpaper plays on every monitor or on the primary one alone, as the
// settings file keeps it: "1" for every monitor, "0" for the primary alone. A file
// without the value means the primary alone, as does text that is no number.

#include <string>
#include <string_view>

inline constexpr bool kDefaultAllMonitors = false;

// On for a leading number other than 0 (read as the volume's text is read).
bool allMonitorsFromText(std::string_view text);

std::string allMonitorsText(bool allMonitors);
