/*
 * Chooses and builds the output that serves a drawing path, and works out which part of a video
 * frame fills a given window.
 */
#include "engine/frame_output.h"

#include "engine/media_crop.h"

std::unique_ptr<FrameOutput> makeFrameOutput(DrawingPath path, const VideoDevice& device,
                                             std::shared_ptr<SharedPicture> picture, UINT_PTR session,
                                             HRESULT& result) {
    // Set first because makeMemoryCopyOutput takes no result: its branch leaves S_OK here.
    result = S_OK;
    switch (path) {
    case DrawingPath::Composition:
        // No DirectComposition output yet.
        result = E_NOTIMPL;
        return nullptr;
    case DrawingPath::FlipDiscard:
    case DrawingPath::FlipSequential:
    case DrawingPath::BltDiscard:
        // One swap chain, of the blt model, serves the three for now.
        return makeSwapChainOutput(path, device, std::move(picture), session, result);
    case DrawingPath::WindowDcCopy:
    case DrawingPath::TopLevelDcCopy:
        return makeMemoryCopyOutput(path, device, std::move(picture), session);
    }
    result = E_INVALIDARG;
    return nullptr;
}

// Works from the display shape, since pixels need not be square. A 1920x1080 display in a
// 1080x1080 target keeps 1080/1920 = 0.5625 of the width: left 0.21875, right 0.78125, top 0,
// bottom 1.
MFVideoNormalizedRect cropForTarget(const VideoShape& shape, SIZE target) {
    const NormalizedRect crop = centerCropSource(shape.display.cx, shape.display.cy, target.cx, target.cy);
    return MFVideoNormalizedRect{static_cast<float>(crop.left), static_cast<float>(crop.top),
                                 static_cast<float>(crop.right), static_cast<float>(crop.bottom)};
}
