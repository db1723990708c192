#pragma once
// Which part of a picture to show so that it fills a target of another shape without
// distortion: the centered part with the target's aspect (the rest is cut off, no bars).

#include <windows.h>
#include <evr.h>  // MFVideoNormalizedRect

struct NormalizedRect {
    double left = 0.0;
    double top = 0.0;
    double right = 1.0;
    double bottom = 1.0;
};

// Picture and target sizes may be pixels or an aspect ratio (16:9). Any size that is
// not positive gives the whole picture.
NormalizedRect centerCropSource(int pictureWidth, int pictureHeight, int targetWidth, int targetHeight);

struct VideoShape {
    SIZE pixels{};   // the decoded picture
    SIZE display{};  // its shape on the screen (pixels corrected by their aspect ratio)
};

// The part of a video's frame that fills a `target` of the window's shape, as Media
// Foundation takes it (the media engine's TransferVideoFrame, MFPlay's SetVideoSourceRect).
MFVideoNormalizedRect cropForTarget(const VideoShape& shape, SIZE target);

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The size in which to take a picture of `pixels` (shaped `display` on the screen) once
// for every target, each to show its centred part: its own resolution, made no larger
// than the target that needs the most of it (a large video is scaled down by the device;
// a small one is taken small and stretched on its way to the screen, which costs far
// less than taking it large). The whole picture when there is no target.
PixelSize sharedPictureSize(PixelSize pixels, PixelSize display, const PixelSize* targets, int targetCount);

// A part of a picture of `size` in whole pixels, never empty.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};
PixelRect pixelsOf(const NormalizedRect& part, PixelSize size);
