#pragma once
// The filter of the open-file dialog, written as "description|pattern|description|pattern"
// and handed to Windows as a list of NUL-terminated pieces ending in one more NUL.

#include <string>
#include <string_view>

// Every "|" ends a piece; each piece is followed by a NUL, and the whole by one more:
// "视频文件|*.mp4" gives "视频文件\0*.mp4\0\0". Split on characters, not bytes, so that
// a double-byte character whose second byte is 0x7C stays whole.
std::wstring fileDialogFilterBuffer(std::wstring_view filter);
