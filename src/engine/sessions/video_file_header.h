#pragma once
// What a video file declares in its header, read before any player opens it.

#include "core/video_frame_size.h"

#include <optional>
#include <string>

// The frame size the file declares (see core/video_frame_size.h); nothing when the file
// cannot be read or declares none.
std::optional<VideoFrameSize> declaredFrameSize(const std::wstring& path);
