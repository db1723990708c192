#include "core/volume.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

int clampToInt(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

}  // namespace

int invertVolume(int x) { return clampToInt(std::int64_t{101} - x); }

int volumeFromText(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Past int's range the value only needs to stay past it.
        if (value <= std::int64_t{INT_MAX} + 1) value = value * 10 + (text[at] - '0');
    }
    return clampToInt(negative ? -value : value);
}

std::string volumeText(int volume) { return std::to_string(volume); }
