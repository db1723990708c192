#pragma once
// How the media engine's frames reach the video window, one output per drawing path
// (core/drawing_path.h): straight through a Direct3D swap chain, or through a copy in
// memory drawn with GDI. Each fills the whole window, the video scaled to fill it and
// cropped at the centre. Which path a window uses, the look at the screen decides
// (window_screen_check.h).

#include "core/drawing_path.h"
#include "engine/mf_media_engine.h"
#include "engine/video_device.h"
#include "engine/video_player.h"

#include <windows.h>

#include <memory>

struct VideoShape {
    SIZE pixels{};   // the decoded picture
    SIZE display{};  // its shape on the screen (pixels corrected by their aspect ratio)
};

class FrameOutput {
public:
    virtual ~FrameOutput() = default;
    // Draws the engine's current frame into the window.
    virtual HRESULT draw(IMFMediaEngine& engine, const VideoShape& shape) = 0;
    virtual DrawingPath path() const = 0;
};

// The output of `path` into `picture`'s window for `session`; null when that path cannot
// be made here (`result` says why).
std::unique_ptr<FrameOutput> makeFrameOutput(DrawingPath path, const VideoDevice& device,
                                             std::shared_ptr<SharedPicture> picture, UINT_PTR session,
                                             HRESULT& result);

// Made by makeFrameOutput.
std::unique_ptr<FrameOutput> makeSwapChainOutput(DrawingPath path, const VideoDevice& device,
                                                 std::shared_ptr<SharedPicture> picture, UINT_PTR session,
                                                 HRESULT& result);
std::unique_ptr<FrameOutput> makeMemoryCopyOutput(DrawingPath path, const VideoDevice& device,
                                                  std::shared_ptr<SharedPicture> picture, UINT_PTR session);

// The part of the frame that fills a `target` of the window's shape, as the media
// engine takes it.
MFVideoNormalizedRect cropForTarget(const VideoShape& shape, SIZE target);
