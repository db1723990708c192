#pragma once
// How the media engine's frames reach the video window: straight through a Direct3D
// swap chain where Direct3D output reaches the screen, else through a copy in memory
// drawn with GDI. Either fills the whole window, the video scaled to fill it and cropped
// at the centre.

#include "engine/media/mf_media_engine.h"
#include "engine/media/video_device.h"
#include "engine/outputs/media_crop.h"
#include "engine/outputs/shared_picture.h"

#include <windows.h>

#include <memory>

class FrameOutput {
public:
    virtual ~FrameOutput() = default;
    // Draws the engine's current frame into the window.
    virtual HRESULT draw(IMFMediaEngine& engine, const VideoShape& shape) = 0;
};

// The output into `picture`'s window for `session`, chosen in this one place (and said in
// the diagnostic trace when the choice changes). Never null.
std::unique_ptr<FrameOutput> chooseFrameOutput(const VideoDevice& device, std::shared_ptr<SharedPicture> picture,
                                               UINT_PTR session);

// Made by chooseFrameOutput.
std::unique_ptr<FrameOutput> makeSwapChainOutput(const VideoDevice& device, std::shared_ptr<SharedPicture> picture,
                                                 UINT_PTR session, HRESULT& result);
std::unique_ptr<FrameOutput> makeMemoryCopyOutput(const VideoDevice& device, std::shared_ptr<SharedPicture> picture,
                                                  UINT_PTR session);
