// Frames through memory: the turn's frame, read back from the device once for all the
// windows drawn so, is cropped here for this window and drawn into it with GDI, through
// the window's own DC or through its top-level window's DC clipped to it. For windows
// that Direct3D's output does not reach.

#include "engine/outputs/frame_output.h"

#include "engine/outputs/video_window_dc.h"

namespace {

class MemoryCopyOutput final : public FrameOutput {
public:
    MemoryCopyOutput(DrawingPath path, std::shared_ptr<SharedPicture> picture, UINT_PTR session)
        : path_(path), picture_(std::move(picture)), session_(session) {}

    DrawingPath path() const override { return path_; }

    HRESULT draw(VideoFrame& frame) override {
        RECT client{};
        if (!::GetClientRect(picture_->window(), &client) || client.right <= 0 || client.bottom <= 0) return S_OK;
        FramePixels pixels;
        if (HRESULT read = frame.inMemory(pixels); FAILED(read)) return read;
        const VideoShape& shape = frame.shape();
        const PixelRect part = pixelsOf(
            centerCropSource(shape.display.cx, shape.display.cy, client.right, client.bottom), pixels.size);
        picture_->showFrame(session_, pixels.at(part.left, part.top), part.width, part.height, pixels.stride);
        return S_OK;
    }

private:
    DrawingPath path_;
    std::shared_ptr<SharedPicture> picture_;
    UINT_PTR session_;
};

}  // namespace

std::unique_ptr<FrameOutput> makeMemoryCopyOutput(DrawingPath path, std::shared_ptr<SharedPicture> picture,
                                                  UINT_PTR session, HRESULT& result) {
    // Through the top-level window only where there is one above the window.
    if (path == DrawingPath::TopLevelDcCopy && !topLevelToDrawThrough(picture->window())) {
        result = E_INVALIDARG;
        return nullptr;
    }
    result = S_OK;
    return std::make_unique<MemoryCopyOutput>(path, std::move(picture), session);
}
