// Frames through memory: the media engine draws each frame into a texture, which is
// copied to memory and drawn into the window with GDI. For windows that Direct3D's output
// does not reach.

#include "engine/frame_output.h"

#include <algorithm>
#include <cmath>

using Microsoft::WRL::ComPtr;

namespace {

// The size in which to take the frame: the cropped part at its own resolution, made no
// larger than the window (a large video is scaled down by the device; a small one is
// copied small and stretched by GDI, which costs far less than copying it large).
SIZE transferSize(const VideoShape& shape, const MFVideoNormalizedRect& crop, SIZE window) {
    const double croppedWidth = (crop.right - crop.left) * shape.pixels.cx;
    const double croppedHeight = (crop.bottom - crop.top) * shape.pixels.cy;
    if (croppedWidth < 1.0 || croppedHeight < 1.0) return window;
    const double scale = std::min({1.0, window.cx / croppedWidth, window.cy / croppedHeight});
    return SIZE{std::max(1L, std::lround(croppedWidth * scale)), std::max(1L, std::lround(croppedHeight * scale))};
}

class MemoryCopyOutput final : public FrameOutput {
public:
    MemoryCopyOutput(DrawingPath path, const VideoDevice& device, std::shared_ptr<SharedPicture> picture,
                     UINT_PTR session)
        : path_(path), device_(device), picture_(std::move(picture)), session_(session) {}

    DrawingPath path() const override { return path_; }

    HRESULT draw(IMFMediaEngine& engine, const VideoShape& shape) override {
        RECT client{};
        if (!::GetClientRect(picture_->window(), &client) || client.right <= 0 || client.bottom <= 0) return S_OK;
        const MFVideoNormalizedRect crop = cropForTarget(shape, SIZE{client.right, client.bottom});
        const SIZE size = transferSize(shape, crop, SIZE{client.right, client.bottom});
        if (HRESULT made = makeTextures(size); FAILED(made)) return made;

        const RECT whole{0, 0, size.cx, size.cy};
        const MFARGB black{0, 0, 0, 255};
        if (HRESULT drawn = engine.TransferVideoFrame(target_.Get(), &crop, &whole, &black); FAILED(drawn)) return drawn;
        device_.context->CopyResource(readable_.Get(), target_.Get());
        D3D11_MAPPED_SUBRESOURCE mapped{};
        if (HRESULT read = device_.context->Map(readable_.Get(), 0, D3D11_MAP_READ, 0, &mapped); FAILED(read)) {
            return read;
        }
        picture_->showFrame(session_, static_cast<const std::uint8_t*>(mapped.pData), size.cx, size.cy,
                            static_cast<int>(mapped.RowPitch));
        device_.context->Unmap(readable_.Get(), 0);
        return S_OK;
    }

private:
    HRESULT makeTextures(SIZE size) {
        if (target_ && size.cx == size_.cx && size.cy == size_.cy) return S_OK;
        target_.Reset();
        readable_.Reset();
        D3D11_TEXTURE2D_DESC description{};
        description.Width = static_cast<UINT>(size.cx);
        description.Height = static_cast<UINT>(size.cy);
        description.MipLevels = 1;
        description.ArraySize = 1;
        description.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
        description.SampleDesc.Count = 1;
        description.Usage = D3D11_USAGE_DEFAULT;
        description.BindFlags = D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE;
        HRESULT result = device_.device->CreateTexture2D(&description, nullptr, &target_);
        if (FAILED(result)) return result;
        description.Usage = D3D11_USAGE_STAGING;
        description.BindFlags = 0;
        description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
        result = device_.device->CreateTexture2D(&description, nullptr, &readable_);
        if (FAILED(result)) {
            target_.Reset();
            return result;
        }
        size_ = size;
        return S_OK;
    }

    DrawingPath path_;
    VideoDevice device_;
    std::shared_ptr<SharedPicture> picture_;
    UINT_PTR session_;
    ComPtr<ID3D11Texture2D> target_;    // the engine draws here
    ComPtr<ID3D11Texture2D> readable_;  // copied here to be read
    SIZE size_{};
};

}  // namespace

std::unique_ptr<FrameOutput> makeMemoryCopyOutput(DrawingPath path, const VideoDevice& device,
                                                  std::shared_ptr<SharedPicture> picture, UINT_PTR session) {
    return std::make_unique<MemoryCopyOutput>(path, device, std::move(picture), session);
}
