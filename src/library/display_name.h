#pragma once

#include <string>

// The name a video is shown under: its file name without folder and extension
// ("D:\v\sea.mp4" → "sea"); empty for a path that ends in a separator. ANSI bytes in
// and out; double-byte characters are never split.
std::string displayNameOf(const std::string& path);
