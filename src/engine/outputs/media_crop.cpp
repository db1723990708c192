/*
 * Does the arithmetic of filling a target without distortion. centerCropSource finds the centred
 * part as fractions of the picture, and the other functions build on such parts: as floats for
 * Media Foundation, as a size that serves several targets at once, or as whole pixels. Nothing is
 * kept between calls.
 */
#include "engine/outputs/media_crop.h"

#include <algorithm>
#include <cmath>

NormalizedRect centerCropSource(int pictureWidth, int pictureHeight, int targetWidth, int targetHeight) {
    NormalizedRect whole;
    if (pictureWidth <= 0 || pictureHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) return whole;

    // Compare the aspects by cross-multiplying to keep exact equality exact.
    const double pictureSpan = static_cast<double>(pictureWidth) * targetHeight;
    const double targetSpan = static_cast<double>(targetWidth) * pictureHeight;
    NormalizedRect crop;
    if (pictureSpan > targetSpan) {
        // The picture is wider than the target, so the sides go: 1920 x 1080 into 1024 x 768 gives
        // a ratio of 0.75 and a margin of 0.125 on each side.
        const double margin = (1.0 - targetSpan / pictureSpan) / 2.0;
        crop.left = margin;
        crop.right = 1.0 - margin;
    } else if (pictureSpan < targetSpan) {
        const double margin = (1.0 - pictureSpan / targetSpan) / 2.0;
        crop.top = margin;
        crop.bottom = 1.0 - margin;
    }
    return crop;
}

MFVideoNormalizedRect cropForTarget(const VideoShape& shape, SIZE target) {
    const NormalizedRect crop = centerCropSource(shape.display.cx, shape.display.cy, target.cx, target.cy);
    return MFVideoNormalizedRect{static_cast<float>(crop.left), static_cast<float>(crop.top),
                                 static_cast<float>(crop.right), static_cast<float>(crop.bottom)};
}

PixelSize sharedPictureSize(PixelSize pixels, PixelSize display, const PixelSize* targets, int targetCount) {
    if (pixels.width <= 0 || pixels.height <= 0) return pixels;
    // Starts at zero so that the targets can only raise it; with no target it stays at full size.
    double scale = targetCount > 0 ? 0.0 : 1.0;
    for (int i = 0; i < targetCount; ++i) {
        const PixelSize target = targets[i];
        if (target.width <= 0 || target.height <= 0) continue;
        const NormalizedRect crop = centerCropSource(display.width, display.height, target.width, target.height);
        const double width = (crop.right - crop.left) * pixels.width;
        const double height = (crop.bottom - crop.top) * pixels.height;
        // The smaller ratio covers one target, capped at 1 so nothing is enlarged; the maximum
        // serves the neediest. For 3840 x 2160, a 1920 x 1080 target needs 0.5, and a further 1080
        // x 1920 one raises that to about 0.889.
        scale = std::max(scale, std::min({1.0, target.width / width, target.height / height}));
    }
    if (scale <= 0.0) scale = 1.0;  // no target has a size
    return PixelSize{std::max(1, static_cast<int>(std::lround(pixels.width * scale))),
                     std::max(1, static_cast<int>(std::lround(pixels.height * scale)))};
}

PixelRect pixelsOf(const NormalizedRect& part, PixelSize size) {
    const int left = std::clamp(static_cast<int>(std::lround(part.left * size.width)), 0, std::max(0, size.width - 1));
    const int top = std::clamp(static_cast<int>(std::lround(part.top * size.height)), 0, std::max(0, size.height - 1));
    // Right is kept at least one past left, so a part that rounds to nothing still has one pixel.
    const int right = std::clamp(static_cast<int>(std::lround(part.right * size.width)), left + 1, std::max(left + 1, size.width));
    const int bottom =
        std::clamp(static_cast<int>(std::lround(part.bottom * size.height)), top + 1, std::max(top + 1, size.height));
    return PixelRect{left, top, right - left, bottom - top};
}
