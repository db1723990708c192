/*
 * Gives one video frame to several users, either drawn into a texture of theirs or as pixels in
 * memory. begin() sets the frame's shape, transfer function and targets; drawInto() transfers anew
 * on each call, while inMemory() reads back once and keeps the result until finish().
 */
#include "engine/video_frame.h"

MFVideoNormalizedRect cropForTarget(const VideoShape& shape, SIZE target) {
    const NormalizedRect crop = centerCropSource(shape.display.cx, shape.display.cy, target.cx, target.cy);
    return MFVideoNormalizedRect{static_cast<float>(crop.left), static_cast<float>(crop.top),
                                 static_cast<float>(crop.right), static_cast<float>(crop.bottom)};
}

void VideoFrame::begin(const VideoShape& shape, Transfer transfer, std::vector<PixelSize> targets) {
    finish();
    shape_ = shape;
    transfer_ = std::move(transfer);
    targets_ = std::move(targets);
}

// Unmapping makes the pointer given out by inMemory() invalid, so pixels must not be used past
// this call or the next begin(). The textures stay, to be used again for a frame of the same size.
void VideoFrame::finish() {
    if (mapped_) device_.context->Unmap(readable_.Get(), 0);
    mapped_ = false;
    read_ = S_FALSE;
    pixels_ = FramePixels{};
}

HRESULT VideoFrame::drawInto(ID3D11Texture2D* target, SIZE size) {
    if (!transfer_) return E_UNEXPECTED;
    const MFVideoNormalizedRect crop = cropForTarget(shape_, size);
    return transfer_(target, crop, RECT{0, 0, size.cx, size.cy});
}

// S_FALSE in read_ means not tried yet. A failure is kept as well, so later calls for the same
// frame return it without another try.
HRESULT VideoFrame::inMemory(FramePixels& pixels) {
    if (read_ == S_FALSE) {
        read_ = [&] {
            if (!transfer_) return E_UNEXPECTED;
            const PixelSize size =
                sharedPictureSize(PixelSize{shape_.pixels.cx, shape_.pixels.cy},
                                  PixelSize{shape_.display.cx, shape_.display.cy}, targets_.data(),
                                  static_cast<int>(targets_.size()));
            if (HRESULT made = makeTextures(size); FAILED(made)) return made;
            // The whole frame is transferred without a crop, unlike in drawInto(), because this
            // one picture is sized for all the targets together.
            if (HRESULT drawn = transfer_(target_.Get(), MFVideoNormalizedRect{0.0f, 0.0f, 1.0f, 1.0f},
                                          RECT{0, 0, size.width, size.height});
                FAILED(drawn)) {
                return drawn;
            }
            device_.context->CopyResource(readable_.Get(), target_.Get());
            D3D11_MAPPED_SUBRESOURCE mapped{};
            // Map with no flags waits until the GPU has finished the copy.
            if (HRESULT read = device_.context->Map(readable_.Get(), 0, D3D11_MAP_READ, 0, &mapped); FAILED(read)) {
                return read;
            }
            mapped_ = true;
            // RowPitch goes along because a row in the mapped texture may be longer than width
            // times 4 bytes.
            pixels_ = FramePixels{static_cast<const std::uint8_t*>(mapped.pData), size,
                                  static_cast<int>(mapped.RowPitch)};
            return S_OK;
        }();
    }
    pixels = pixels_;
    return read_;
}

// Two textures are needed: the GPU renders into the first, and a staging texture, which the CPU
// can read, cannot be a render target.
HRESULT VideoFrame::makeTextures(PixelSize size) {
    if (target_ && size == size_) return S_OK;
    target_.Reset();
    readable_.Reset();
    D3D11_TEXTURE2D_DESC description{};
    description.Width = static_cast<UINT>(size.width);
    description.Height = static_cast<UINT>(size.height);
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
        // Dropping target_ keeps the size check at the top from accepting a half-made pair on the
        // next call.
        target_.Reset();
        return result;
    }
    size_ = size;
    return S_OK;
}
