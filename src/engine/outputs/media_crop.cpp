#include "engine/outputs/media_crop.h"

NormalizedRect centerCropSource(int pictureWidth, int pictureHeight, int targetWidth, int targetHeight) {
    NormalizedRect whole;
    if (pictureWidth <= 0 || pictureHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) return whole;

    // Compare the aspects by cross-multiplying to keep exact equality exact.
    const double pictureSpan = static_cast<double>(pictureWidth) * targetHeight;
    const double targetSpan = static_cast<double>(targetWidth) * pictureHeight;
    NormalizedRect crop;
    if (pictureSpan > targetSpan) {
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
