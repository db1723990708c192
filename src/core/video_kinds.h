#pragma once
// The kinds of video file the program offers and takes: containers that the system's
// media support can open, named by their file extensions. MP4, M4V and MOV are the
// MPEG-4 container, which every system the program runs on plays; the others count
// where the system reports support for them.

#include <string>
#include <string_view>
#include <vector>

// The extensions (lower case, with the dot) of the video containers that the system
// reports it can play, by MIME type ("video/x-matroska") or by extension (".mkv"), in a
// fixed order, MP4's first; the MPEG-4 ones always.
std::vector<std::wstring> videoExtensionsFor(const std::vector<std::wstring>& reported);

// The open-file dialog's filter ("description|pattern|..."): every kind first, then MP4
// alone.
std::wstring videoFileFilter(const std::vector<std::wstring>& extensions);

// Whether the file name ends in one of the extensions (letter case aside).
bool hasVideoExtension(std::wstring_view fileName, const std::vector<std::wstring>& extensions);
