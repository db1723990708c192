/*
 * Turns setting text into integers and on/off switches and back, with unreadable text counting as
 * 0, hence off.
 */
#include "core/setting_text.h"

#include <algorithm>
#include <climits>
#include <cstdint>

int leadingInteger(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Past int's range the value only needs to stay past it.
        if (value <= std::int64_t{INT_MAX} + 1) value = value * 10 + (text[at] - '0');
    }
    // Negating in 64 bits keeps "-2147483648" exact, while "99999999999" ends at INT_MAX.
    return static_cast<int>(std::clamp<std::int64_t>(negative ? -value : value, INT_MIN, INT_MAX));
}

// "2x" and "-1" are on; "true" has no leading digits, so it is off.
bool switchFromText(std::string_view text) { return leadingInteger(text) != 0; }

std::string switchText(bool on) { return on ? "1" : "0"; }
