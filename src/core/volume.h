#pragma once
// The volume and the slider that edits it: the slider runs from 1 at the top (loudest)
// to 100 at the bottom, so position and volume are each other's inverse, 101 − x.

#include <string>
#include <string_view>

// The volume when the settings file holds none.
inline constexpr int kDefaultVolume = 100;
inline constexpr int kVolumeSliderMin = 1;
inline constexpr int kVolumeSliderMax = 100;

// 101 − x; for values so far out that the difference leaves int, the nearest int.
int invertVolume(int x);

// The volume that a stored text stands for: its leading decimal number (spaces and a
// sign may come first), 0 when the text does not start with one. Numbers beyond int
// give the nearest int.
int volumeFromText(std::string_view text);

// The decimal text of a volume, as it is stored: "-" for negatives, no leading zeros.
std::string volumeText(int volume);
