#pragma once
// The filter of the open-file dialog, written as "description|pattern|description|pattern"
// and handed to Windows as a list of NUL-terminated pieces ending in one more NUL.

#include <string>
#include <string_view>
#include <vector>

// Every "|" ends a piece; each piece is followed by a NUL, and the whole by one more:
// "视频文件|*.mp4" gives "视频文件\0*.mp4\0\0". Split on characters, not bytes, so that
// a double-byte character whose second byte is 0x7C stays whole.
std::wstring fileDialogFilterBuffer(std::wstring_view filter);

// The files chosen in a dialog that allows several: the dialog's buffer holds either one
// full path, or the folder and then each chosen name, every piece ending in a NUL and
// the whole in one more. The full paths, in the dialog's order; none for an empty buffer.
std::vector<std::wstring> fileDialogChoice(std::wstring_view buffer);
