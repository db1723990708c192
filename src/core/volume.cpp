/*
 * Slider inversion and text conversion for the volume, the inversion computed in 64 bits.
 */
#include "core/volume.h"

#include "core/setting_text.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

int clampToInt(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

}  // namespace

// INT_MIN would give 2147483749, which only the wider type can hold before the clamp.
int invertVolume(int x) { return clampToInt(std::int64_t{101} - x); }

int volumeFromText(std::string_view text) { return leadingInteger(text); }

std::string volumeText(int volume) { return std::to_string(volume); }
