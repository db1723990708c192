#pragma once
// The kinds of video the program takes, as this system's Media Foundation reports them
// (core/video_kinds.h): asked once per process.

#include <string>
#include <vector>

// The extensions (".mp4", ...) of the containers this system can play.
const std::vector<std::wstring>& playableVideoExtensions();
// Whether the file's name is of one of them.
bool isPlayableVideoKind(const std::wstring& path);
// The open-file dialog's filter for them.
std::wstring playableVideoFilter();
