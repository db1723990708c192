#pragma once
// Fonts by face name and size in points, for a window's DPI.

#include "util/unique_handle.h"

#include <windows.h>

// SimSun, the face of the program's captions and hints.
inline constexpr wchar_t kSimSunFace[] = L"宋体";

// Windows' message font (the face of dialogs and menus), its height scaled to `dpi`.
LOGFONTW messageFont(int dpi);

// `face` at `points` for a window of `dpi`. Where the face is not installed (SimSun is
// missing where no East Asian fonts are), the message font's face stands in at the
// same size, so the text keeps a proper outline font and the system's font linking.
UniqueFont createPointFont(const wchar_t* face, int points, int dpi);

bool isFontInstalled(const wchar_t* face);
