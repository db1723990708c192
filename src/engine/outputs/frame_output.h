#pragma once
// How the media engine's frames reach a video window, by one of the drawing paths of
// core/drawing_path.h: a swap chain of the window (flip or blt model), a composition
// swap chain on a DirectComposition target of the window, or a copy in memory drawn with
// GDI through the window's DC or through its top-level window's DC. Each fills the whole
// window, the video scaled to fill it and cropped at the centre. Which path a window
// uses, the look at the screen decides (window_screen_check.h).

#include "core/drawing_path.h"
#include "engine/media/video_device.h"
#include "engine/outputs/shared_picture.h"
#include "engine/outputs/video_frame.h"

#include <windows.h>

#include <memory>

class FrameOutput {
public:
    virtual ~FrameOutput() = default;
    virtual DrawingPath path() const = 0;
    // Draws the turn's frame into the window.
    virtual HRESULT draw(VideoFrame& frame) = 0;
};

// The output by `path` into `picture`'s window for `session`; null when that path cannot
// be made here (`result` says why). The picture paints the way its output draws from now
// on (SharedPicture::setDrawingPath).
std::unique_ptr<FrameOutput> makeFrameOutput(DrawingPath path, const VideoDevice& device,
                                             std::shared_ptr<SharedPicture> picture, UINT_PTR session,
                                             HRESULT& result);

// Made by makeFrameOutput.
std::unique_ptr<FrameOutput> makeSwapChainOutput(DrawingPath path, const VideoDevice& device,
                                                 std::shared_ptr<SharedPicture> picture, UINT_PTR session,
                                                 HRESULT& result);
std::unique_ptr<FrameOutput> makeMemoryCopyOutput(DrawingPath path, std::shared_ptr<SharedPicture> picture,
                                                  UINT_PTR session, HRESULT& result);
