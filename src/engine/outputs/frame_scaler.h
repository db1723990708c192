#pragma once
// Draws a part of a picture on the device into the whole of a render target, scaled
// (bilinear): how a swap chain takes its window's part of the frame that the media
// engine transferred once for all windows. Its two small shaders are compiled when the
// first scaler is made (d3dcompiler_47.dll, looked for at run time): without the
// compiler, or on a device below Direct3D 10, none can be made, and each window then
// takes its part from the media engine itself.

#include "engine/outputs/media_crop.h"

#include <d3d10.h>
#include <d3d11.h>
#include <wrl/client.h>

#include <memory>

class FrameScaler {
public:
    // Null, with the reason in `result`, when it cannot be made on `device`.
    static std::unique_ptr<FrameScaler> make(ID3D11Device* device, HRESULT& result);

    // Draws `part` of `source` over the whole of `target` (`targetSize` pixels).
    HRESULT draw(ID3D11DeviceContext* context, ID3D11Texture2D* source, const NormalizedRect& part,
                 ID3D11Texture2D* target, SIZE targetSize);

private:
    FrameScaler() = default;

    Microsoft::WRL::ComPtr<ID3D11Device> device_;
    Microsoft::WRL::ComPtr<ID3D10Multithread> multithread_;  // the device's lock, when it has one
    Microsoft::WRL::ComPtr<ID3D11VertexShader> vertexShader_;
    Microsoft::WRL::ComPtr<ID3D11PixelShader> pixelShader_;
    Microsoft::WRL::ComPtr<ID3D11SamplerState> sampler_;
    Microsoft::WRL::ComPtr<ID3D11Buffer> part_;  // the source rectangle, for the vertex shader
    Microsoft::WRL::ComPtr<ID3D11Texture2D> source_;  // the last source and its view
    Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> sourceView_;
};
