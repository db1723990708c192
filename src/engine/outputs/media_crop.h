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
