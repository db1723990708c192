#include "engine/outputs/video_frame.h"

#include "util/trace.h"

#include <atomic>

void VideoFrame::begin(const VideoShape& shape, Transfer transfer, std::vector<PixelSize> targets) {
    finish();
    shape_ = shape;
    transfer_ = std::move(transfer);
    targets_ = std::move(targets);
}

void VideoFrame::finish() {
    if (mapped_) device_.context->Unmap(readable_.Get(), 0);
    mapped_ = false;
    transferred_ = S_FALSE;
    read_ = S_FALSE;
    pixels_ = FramePixels{};
}

HRESULT VideoFrame::drawInto(ID3D11Texture2D* target, SIZE size) {
    if (!transfer_) return E_UNEXPECTED;
    if (!scalerTried_) {
        scalerTried_ = true;
        HRESULT made = S_OK;
        scaler_ = FrameScaler::make(device_.device.Get(), made);
        static std::atomic<bool> traced{false};
        if (!scaler_ && !traced.exchange(true)) {
            traceFailure(L"scaling video frames on the device (each swap chain takes its part from the media engine)",
                         made);
        }
    }
    if (!scaler_) {
        const MFVideoNormalizedRect crop = cropForTarget(shape_, size);
        return transfer_(target, crop, RECT{0, 0, size.cx, size.cy});
    }
    if (HRESULT got = transferOnce(); FAILED(got)) return got;
    return scaler_->draw(device_.context.Get(), target_.Get(),
                         centerCropSource(shape_.display.cx, shape_.display.cy, size.cx, size.cy), target, size);
}

HRESULT VideoFrame::transferOnce() {
    if (transferred_ == S_FALSE) {
        transferred_ = [&] {
            const PixelSize size =
                sharedPictureSize(PixelSize{shape_.pixels.cx, shape_.pixels.cy},
                                  PixelSize{shape_.display.cx, shape_.display.cy}, targets_.data(),
                                  static_cast<int>(targets_.size()));
            if (HRESULT made = makeFrameTexture(size); FAILED(made)) return made;
            return transfer_(target_.Get(), MFVideoNormalizedRect{0.0f, 0.0f, 1.0f, 1.0f},
                             RECT{0, 0, size.width, size.height});
        }();
    }
    return transferred_;
}

HRESULT VideoFrame::inMemory(FramePixels& pixels) {
    if (read_ == S_FALSE) {
        read_ = [&] {
            if (!transfer_) return E_UNEXPECTED;
            if (HRESULT transferred = transferOnce(); FAILED(transferred)) return transferred;
            if (!readable_) {
                D3D11_TEXTURE2D_DESC description{};
                target_->GetDesc(&description);
                description.Usage = D3D11_USAGE_STAGING;
                description.BindFlags = 0;
                description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
                if (HRESULT made = device_.device->CreateTexture2D(&description, nullptr, &readable_); FAILED(made)) {
                    return made;
                }
            }
            device_.context->CopyResource(readable_.Get(), target_.Get());
            D3D11_MAPPED_SUBRESOURCE mapped{};
            if (HRESULT read = device_.context->Map(readable_.Get(), 0, D3D11_MAP_READ, 0, &mapped); FAILED(read)) {
                return read;
            }
            mapped_ = true;
            pixels_ = FramePixels{static_cast<const std::uint8_t*>(mapped.pData), size_,
                                  static_cast<int>(mapped.RowPitch)};
            return S_OK;
        }();
    }
    pixels = pixels_;
    return read_;
}

HRESULT VideoFrame::makeFrameTexture(PixelSize size) {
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
    if (HRESULT made = device_.device->CreateTexture2D(&description, nullptr, &target_); FAILED(made)) return made;
    size_ = size;
    return S_OK;
}
