/*
 * Samples the frame's memory copy at window points, through the same centred crop that drawing
 * uses. The result always has one entry per point, in order; all stay empty when the window has no
 * size or the frame cannot be read.
 */
#include "engine/outputs/frame_colours.h"

#include <algorithm>
#include <cmath>

std::vector<std::optional<Colour>> readFrameColours(VideoFrame& frame, SIZE window, const std::vector<POINT>& points) {
    std::vector<std::optional<Colour>> colours(points.size());
    FramePixels pixels;
    if (window.cx <= 0 || window.cy <= 0 || FAILED(frame.inMemory(pixels)) || !pixels.data) return colours;
    const VideoShape& shape = frame.shape();
    const NormalizedRect part = centerCropSource(shape.display.cx, shape.display.cy, window.cx, window.cy);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The half aims at the pixel's centre: x = 0 in a 960-wide window gives column 1 of an
        // uncropped 1920-wide frame.
        const double fx = part.left + (points[i].x + 0.5) / window.cx * (part.right - part.left);
        const double fy = part.top + (points[i].y + 0.5) / window.cy * (part.bottom - part.top);
        const int x = std::clamp(static_cast<int>(fx * pixels.size.width), 0, pixels.size.width - 1);
        const int y = std::clamp(static_cast<int>(fy * pixels.size.height), 0, pixels.size.height - 1);
        const std::uint8_t* bgrx = pixels.at(x, y);
        colours[i] = Colour{bgrx[2], bgrx[1], bgrx[0]};
    }
    return colours;
}
