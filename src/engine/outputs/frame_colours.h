#pragma once
// The colours of the media engine's current frame at points of a window, as the frame
// fills that window (scaled, cropped at the centre): what the screen should show there.
// A small one-off copy of the frame, made when the screen is looked at, never per frame.

#include "core/screen_check.h"
#include "engine/outputs/frame_output.h"

#include <optional>
#include <vector>

std::vector<std::optional<Colour>> readFrameColours(IMFMediaEngine& engine, const VideoDevice& device,
                                                    const VideoShape& shape, SIZE window,
                                                    const std::vector<POINT>& points);
