/*
 * Chooses between the two families of output by drawing path, and tells the picture about the path
 * only once an output exists.
 */
#include "engine/outputs/frame_output.h"

std::unique_ptr<FrameOutput> makeFrameOutput(DrawingPath path, const VideoDevice& device,
                                             std::shared_ptr<SharedPicture> picture, UINT_PTR session,
                                             HRESULT& result) {
    result = S_OK;
    std::unique_ptr<FrameOutput> output;
    switch (path) {
    case DrawingPath::Composition:
    case DrawingPath::FlipDiscard:
    case DrawingPath::FlipSequential:
    case DrawingPath::BltDiscard:
        // The picture is passed as a copy, not moved, because it is still needed below.
        output = makeSwapChainOutput(path, device, picture, session, result);
        break;
    case DrawingPath::WindowDcCopy:
    case DrawingPath::TopLevelDcCopy:
        output = makeMemoryCopyOutput(path, picture, session, result);
        break;
    }
    // After a failure the picture keeps the path it had.
    if (output) picture->setDrawingPath(path);
    return output;
}
