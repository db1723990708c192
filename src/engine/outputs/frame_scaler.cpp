/*
 * Draws the chosen part of a texture over a render target with one shader pass. The shaders are
 * compiled once per process and the outcome, good or bad, is shared by every scaler; make then
 * builds the device's own objects from that code. Each draw refreshes the cached source view if
 * the source changed, uploads the part's rectangle, and sets the pipeline state and draws under
 * the device's lock.
 */
#include "engine/outputs/frame_scaler.h"

#include "util/system_library.h"

#include <d3dcompiler.h>

#include <mutex>
#include <string>

using Microsoft::WRL::ComPtr;

namespace {

// One triangle over the whole target; the texture coordinates run over the part.
constexpr char kVertexShader[] = R"(
cbuffer Part : register(b0) { float4 part; };
struct Out { float4 position : SV_Position; float2 uv : TEXCOORD0; };
Out main(uint id : SV_VertexID) {
    float2 corner = float2((id << 1) & 2, id & 2);
    Out o;
    o.position = float4(corner.x * 2.0 - 1.0, 1.0 - corner.y * 2.0, 0.0, 1.0);
    o.uv = part.xy + corner * (part.zw - part.xy);
    return o;
}
)";
// The alpha is forced to 1, so whatever the source holds in its fourth channel never reaches the
// target.
constexpr char kPixelShader[] = R"(
Texture2D picture : register(t0);
SamplerState linearClamp : register(s0);
float4 main(float4 position : SV_Position, float2 uv : TEXCOORD0) : SV_Target {
    return float4(picture.Sample(linearClamp, uv).rgb, 1.0);
}
)";

// Shared by all scalers once filled. The two blobs may be used only when result is a success; it
// starts as a failure so that an unfilled value cannot pass for compiled code.
struct CompiledShaders {
    HRESULT result = E_FAIL;
    ComPtr<ID3DBlob> vertex;
    ComPtr<ID3DBlob> pixel;
};

// The compiler's messages are dropped when this returns; callers get only the HRESULT.
HRESULT compile(pD3DCompile compiler, const char* source, std::size_t length, const char* target,
                ComPtr<ID3DBlob>& code) {
    ComPtr<ID3DBlob> errors;
    return compiler(source, length, nullptr, nullptr, nullptr, "main", target, D3DCOMPILE_OPTIMIZATION_LEVEL3, 0,
                    &code, &errors);
}

// Compiled once for the process: the code serves every device.
const CompiledShaders& compiledShaders() {
    // call_once makes threads that arrive together wait for the one compiling, so nobody sees
    // half-filled shaders. A failure is kept too: later calls return it without trying again.
    static CompiledShaders shaders;
    static std::once_flag once;
    std::call_once(once, [] {
        // Kept loaded: the compiler is looked for once.
        const HMODULE module = loadSystemLibrary(L"d3dcompiler_47.dll");
        if (!module) {
            shaders.result = HRESULT_FROM_WIN32(::GetLastError());
            return;
        }
        const auto compiler = reinterpret_cast<pD3DCompile>(reinterpret_cast<void*>(::GetProcAddress(module, "D3DCompile")));
        if (!compiler) {
            shaders.result = HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
            return;
        }
        // The size less one leaves out the literal's closing zero, which is not part of the source
        // text.
        shaders.result = compile(compiler, kVertexShader, sizeof(kVertexShader) - 1, "vs_4_0", shaders.vertex);
        if (SUCCEEDED(shaders.result)) {
            shaders.result = compile(compiler, kPixelShader, sizeof(kPixelShader) - 1, "ps_4_0", shaders.pixel);
        }
    });
    return shaders;
}

}  // namespace

// Each step runs only if the one before succeeded, so result holds the first failure, and a partly
// built scaler is released instead of returned.
std::unique_ptr<FrameScaler> FrameScaler::make(ID3D11Device* device, HRESULT& result) {
    // The shaders are built for the 4_0 profiles, which need feature level 10.0 or higher.
    if (device->GetFeatureLevel() < D3D_FEATURE_LEVEL_10_0) {
        result = DXGI_ERROR_UNSUPPORTED;
        return nullptr;
    }
    const CompiledShaders& shaders = compiledShaders();
    result = shaders.result;
    if (FAILED(result)) return nullptr;
    std::unique_ptr<FrameScaler> scaler(new FrameScaler());
    scaler->device_ = device;
    // The outcome is ignored on purpose: without this interface the pointer stays null and draw
    // skips the locking.
    scaler->device_.As(&scaler->multithread_);
    result = device->CreateVertexShader(shaders.vertex->GetBufferPointer(), shaders.vertex->GetBufferSize(), nullptr,
                                        &scaler->vertexShader_);
    if (SUCCEEDED(result)) {
        result = device->CreatePixelShader(shaders.pixel->GetBufferPointer(), shaders.pixel->GetBufferSize(), nullptr,
                                           &scaler->pixelShader_);
    }
    if (SUCCEEDED(result)) {
        D3D11_SAMPLER_DESC sampler{};
        sampler.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
        sampler.AddressU = sampler.AddressV = sampler.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
        sampler.MaxLOD = D3D11_FLOAT32_MAX;
        result = device->CreateSamplerState(&sampler, &scaler->sampler_);
    }
    if (SUCCEEDED(result)) {
        D3D11_BUFFER_DESC buffer{};
        // Four floats of four bytes, matching the float4 in the vertex shader; a constant buffer's
        // size must be a multiple of 16.
        buffer.ByteWidth = 16;
        buffer.Usage = D3D11_USAGE_DEFAULT;
        buffer.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
        result = device->CreateBuffer(&buffer, nullptr, &scaler->part_);
    }
    return SUCCEEDED(result) ? std::move(scaler) : nullptr;
}

HRESULT FrameScaler::draw(ID3D11DeviceContext* context, ID3D11Texture2D* source, const NormalizedRect& part,
                          ID3D11Texture2D* target, SIZE targetSize) {
    // The view is rebuilt only when the texture changes. Holding a reference in source_ keeps the
    // old texture alive, so a new one cannot turn up at the same address and be taken for it. Both
    // are cleared first, so after a failure the next draw tries again.
    if (source != source_.Get()) {
        sourceView_.Reset();
        source_.Reset();
        if (HRESULT made = device_->CreateShaderResourceView(source, nullptr, &sourceView_); FAILED(made)) return made;
        source_ = source;
    }
    ComPtr<ID3D11RenderTargetView> targetView;
    if (HRESULT made = device_->CreateRenderTargetView(target, nullptr, &targetView); FAILED(made)) return made;
    // The order left, top, right, bottom is what the shader reads as part.xy and part.zw.
    const float rect[4] = {static_cast<float>(part.left), static_cast<float>(part.top), static_cast<float>(part.right),
                           static_cast<float>(part.bottom)};
    context->UpdateSubresource(part_.Get(), 0, nullptr, rect, 0, 0);

    // Other threads draw on the device too (the media engine, the next file's player): the
    // state set here holds for this draw only while the device is held throughout.
    if (multithread_) multithread_->Enter();
    const D3D11_VIEWPORT viewport{0.0f, 0.0f, static_cast<float>(targetSize.cx), static_cast<float>(targetSize.cy),
                                  0.0f, 1.0f};
    ID3D11RenderTargetView* targets[] = {targetView.Get()};
    ID3D11ShaderResourceView* views[] = {sourceView_.Get()};
    ID3D11SamplerState* samplers[] = {sampler_.Get()};
    ID3D11Buffer* buffers[] = {part_.Get()};
    context->OMSetRenderTargets(1, targets, nullptr);
    // Null puts back the default blend, depth and rasterizer states, so settings left on the
    // shared context by other drawing do not affect this one.
    context->OMSetBlendState(nullptr, nullptr, 0xFFFFFFFF);
    context->OMSetDepthStencilState(nullptr, 0);
    context->RSSetState(nullptr);
    context->RSSetViewports(1, &viewport);
    // No vertex buffer is read: the vertex shader makes its corners from SV_VertexID alone.
    context->IASetInputLayout(nullptr);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->VSSetShader(vertexShader_.Get(), nullptr, 0);
    context->VSSetConstantBuffers(0, 1, buffers);
    context->GSSetShader(nullptr, nullptr, 0);
    context->PSSetShader(pixelShader_.Get(), nullptr, 0);
    context->PSSetShaderResources(0, 1, views);
    context->PSSetSamplers(0, 1, samplers);
    // Vertices 0, 1 and 2 land at (-1, 1), (3, 1) and (-1, -3), a triangle that covers the whole
    // viewport; what sticks out is clipped. At the target's right edge corner.x is 1, so u is
    // exactly part.z there.
    context->Draw(3, 0);
    // Let go of the target and the source, so the swap chain can present and resize and
    // the media engine can draw into the source again.
    ID3D11RenderTargetView* noTarget[] = {nullptr};
    ID3D11ShaderResourceView* noView[] = {nullptr};
    context->OMSetRenderTargets(1, noTarget, nullptr);
    context->PSSetShaderResources(0, 1, noView);
    if (multithread_) multithread_->Leave();
    return S_OK;
}
