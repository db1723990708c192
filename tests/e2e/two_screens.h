#pragma once
// What the two-monitor tests share. They need a display that Wine reports as two
// monitors, which tests/e2e/two_screens_test.sh makes (the suites' names begin with
// TwoScreens: the normal run, on one monitor, leaves them out); on one monitor they skip.

#include "support/all_monitors_ini.h"
#include "support/screen_colour.h"

#include <windows.h>

#include <optional>
#include <string>

struct TwoMonitors {
    RECT primary;
    RECT other;  // the first other monitor the system lists
};

// Empty on a display with one monitor.
std::optional<TwoMonitors> twoMonitors();

inline constexpr char kNeedsTwoMonitors[] = "one monitor here: tests/e2e/two_screens_test.sh runs these on two";

POINT centreOf(const RECT& r);

// Whether the pixel at `at` has this colour; for failure messages, what it has.
std::string colourAt(POINT at);

bool sameRect(const RECT& a, const RECT& b);
