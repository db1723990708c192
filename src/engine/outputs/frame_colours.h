#pragma once
// The colours of the turn's frame at points of a window, as the frame fills that window
// (scaled, cropped at the centre): what the screen should show there. Read from the
// frame in memory, which the copies in memory read anyway; made when the screen is looked
// at, never per frame.

#include "core/screen_check.h"
#include "engine/outputs/video_frame.h"

#include <optional>
#include <vector>

std::vector<std::optional<Colour>> readFrameColours(VideoFrame& frame, SIZE window, const std::vector<POINT>& points);
