#pragma once
// Numbers as the settings file holds them: decimal text read the way Windows' own
// GetPrivateProfileInt reads it, forgiving whatever a hand-edited file may hold.

#include <string>
#include <string_view>

// The leading decimal number of `text` (spaces and a sign may come first), 0 when the text
// does not start with one. Numbers beyond int give the nearest int.
int leadingInteger(std::string_view text);

// An on/off setting as the settings file holds it: "1" or "0". Read back, any leading
// number other than 0 is on; text that is no number is off.
bool switchFromText(std::string_view text);
std::string switchText(bool on);
