#include "engine/outputs/frame_colours.h"

#include <algorithm>
#include <cmath>

using Microsoft::WRL::ComPtr;

namespace {

// The copy's longer side: enough for points a few dozen pixels apart.
constexpr double kLongestSide = 320.0;

}  // namespace

std::vector<std::optional<Colour>> readFrameColours(IMFMediaEngine& engine, const VideoDevice& device,
                                                    const VideoShape& shape, SIZE window,
                                                    const std::vector<POINT>& points) {
    std::vector<std::optional<Colour>> colours(points.size());
    if (window.cx <= 0 || window.cy <= 0 || !device.device || !device.context) return colours;
    const double scale = std::min(1.0, kLongestSide / std::max(window.cx, window.cy));
    const SIZE size{std::max(1L, std::lround(window.cx * scale)), std::max(1L, std::lround(window.cy * scale))};

    D3D11_TEXTURE2D_DESC description{};
    description.Width = static_cast<UINT>(size.cx);
    description.Height = static_cast<UINT>(size.cy);
    description.MipLevels = 1;
    description.ArraySize = 1;
    description.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
    description.SampleDesc.Count = 1;
    description.Usage = D3D11_USAGE_DEFAULT;
    description.BindFlags = D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE;
    ComPtr<ID3D11Texture2D> target;
    if (FAILED(device.device->CreateTexture2D(&description, nullptr, &target))) return colours;
    description.Usage = D3D11_USAGE_STAGING;
    description.BindFlags = 0;
    description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    ComPtr<ID3D11Texture2D> readable;
    if (FAILED(device.device->CreateTexture2D(&description, nullptr, &readable))) return colours;

    const MFVideoNormalizedRect crop = cropForTarget(shape, window);
    const RECT whole{0, 0, size.cx, size.cy};
    const MFARGB black{0, 0, 0, 255};
    if (FAILED(engine.TransferVideoFrame(target.Get(), &crop, &whole, &black))) return colours;
    device.context->CopyResource(readable.Get(), target.Get());
    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (FAILED(device.context->Map(readable.Get(), 0, D3D11_MAP_READ, 0, &mapped))) return colours;
    const auto* pixels = static_cast<const std::uint8_t*>(mapped.pData);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const LONG x = std::clamp<LONG>(points[i].x * size.cx / window.cx, 0, size.cx - 1);
        const LONG y = std::clamp<LONG>(points[i].y * size.cy / window.cy, 0, size.cy - 1);
        const std::uint8_t* bgra = pixels + static_cast<std::size_t>(y) * mapped.RowPitch + static_cast<std::size_t>(x) * 4;
        colours[i] = Colour{bgra[2], bgra[1], bgra[0]};
    }
    device.context->Unmap(readable.Get(), 0);
    return colours;
}
