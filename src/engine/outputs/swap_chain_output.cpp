// Frames straight to the window: the media engine draws each frame into the back
// buffer of the window's DXGI swap chain, which presents it by the flip model (Windows 8
// and later) or the copying blt model (Windows 7), or as the content of a
// DirectComposition visual on the window.

#include "engine/outputs/frame_output.h"

#include "core/swap_chain_model.h"
#include "engine/outputs/direct_composition.h"
#include "engine/outputs/swap_chain_size.h"
#include "util/windows_version.h"

#include <dcomp.h>

using Microsoft::WRL::ComPtr;

namespace {

HRESULT factoryOf(ID3D11Device* device, ComPtr<IDXGIFactory2>& factory) {
    ComPtr<IDXGIDevice> dxgiDevice;
    ComPtr<IDXGIAdapter> adapter;
    HRESULT result = device->QueryInterface(IID_PPV_ARGS(&dxgiDevice));
    if (SUCCEEDED(result)) result = dxgiDevice->GetAdapter(&adapter);
    if (SUCCEEDED(result)) result = adapter->GetParent(IID_PPV_ARGS(&factory));  // Windows 8 and later
    return result;
}

DXGI_SWAP_CHAIN_DESC1 describeSwapChain(HWND window, DrawingPath path) {
    const SIZE size = physicalClientSize(window);
    DXGI_SWAP_CHAIN_DESC1 description{};
    description.Width = static_cast<UINT>(size.cx > 0 ? size.cx : 1);
    description.Height = static_cast<UINT>(size.cy > 0 ? size.cy : 1);
    description.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
    description.SampleDesc.Count = 1;
    description.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    description.Scaling = DXGI_SCALING_STRETCH;
    description.AlphaMode = DXGI_ALPHA_MODE_IGNORE;
    if (path == DrawingPath::Composition) {
        const WindowsVersion version = windowsVersion();
        path = compositionSwapEffectFor(version.major, version.minor);
    }
    switch (path) {
    case DrawingPath::FlipDiscard:
        description.BufferCount = 2;
        description.SwapEffect = DXGI_SWAP_EFFECT_FLIP_DISCARD;
        break;
    case DrawingPath::FlipSequential:
        description.BufferCount = 2;
        description.SwapEffect = DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL;
        break;
    default:
        description.BufferCount = 1;
        description.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
        break;
    }
    return description;
}

HRESULT makeWindowSwapChain(ID3D11Device* device, HWND window, DrawingPath path, WindowSwapChain& made) {
    ComPtr<IDXGIFactory2> factory;
    HRESULT result = factoryOf(device, factory);
    if (FAILED(result)) return result;
    const DXGI_SWAP_CHAIN_DESC1 description = describeSwapChain(window, path);
    // Windows 7 and 8 refuse the effects that came after them.
    result = factory->CreateSwapChainForHwnd(device, window, &description, nullptr, nullptr, &made.chain);
    if (FAILED(result)) return result;
    // DXGI would otherwise watch the window's messages and take it full screen on
    // Alt+Enter: a wallpaper never goes full screen.
    factory->MakeWindowAssociation(window, DXGI_MWA_NO_WINDOW_CHANGES | DXGI_MWA_NO_ALT_ENTER);
    return S_OK;
}

// A composition swap chain as the content of the root visual of a DirectComposition
// target of the window, above whatever else the window shows.
HRESULT makeCompositionSwapChain(ID3D11Device* device, HWND window, WindowSwapChain& made) {
    HRESULT result = S_OK;
    const DCompositionCreateDeviceFn createDevice = directCompositionDeviceMaker(result);
    if (!createDevice) return result;
    ComPtr<IDXGIDevice> dxgiDevice;
    ComPtr<IDXGIFactory2> factory;
    ComPtr<IDCompositionDevice> composition;
    ComPtr<IDCompositionTarget> target;
    ComPtr<IDCompositionVisual> visual;
    result = device->QueryInterface(IID_PPV_ARGS(&dxgiDevice));
    if (SUCCEEDED(result)) result = factoryOf(device, factory);
    if (SUCCEEDED(result)) {
        result = createDevice(dxgiDevice.Get(), __uuidof(IDCompositionDevice),
                              reinterpret_cast<void**>(composition.GetAddressOf()));
    }
    if (SUCCEEDED(result) && !composition) result = E_NOINTERFACE;
    if (SUCCEEDED(result)) result = composition->CreateTargetForHwnd(window, TRUE, &target);
    if (SUCCEEDED(result)) result = composition->CreateVisual(&visual);
    if (SUCCEEDED(result)) {
        const DXGI_SWAP_CHAIN_DESC1 description = describeSwapChain(window, DrawingPath::Composition);
        result = factory->CreateSwapChainForComposition(device, &description, nullptr, &made.chain);
    }
    if (SUCCEEDED(result)) result = visual->SetContent(made.chain.Get());
    if (SUCCEEDED(result)) result = target->SetRoot(visual.Get());
    if (SUCCEEDED(result)) result = composition->Commit();
    if (FAILED(result)) {
        made = WindowSwapChain{};
        return result;
    }
    made.holders = {composition, target, visual};
    return S_OK;
}

class SwapChainOutput final : public FrameOutput {
public:
    SwapChainOutput(DrawingPath path, const VideoDevice& device, std::shared_ptr<SharedPicture> picture,
                    UINT_PTR session)
        : path_(path), device_(device), picture_(std::move(picture)), session_(session) {}

    DrawingPath path() const override { return path_; }

    HRESULT swapChain(ComPtr<IDXGISwapChain1>& chain) {
        const HWND window = picture_->window();
        ID3D11Device* device = device_.device.Get();
        return picture_->swapChain(device, path_,
                                   [&](WindowSwapChain& made) {
                                       return path_ == DrawingPath::Composition
                                                  ? makeCompositionSwapChain(device, window, made)
                                                  : makeWindowSwapChain(device, window, path_, made);
                                   },
                                   chain);
    }

    HRESULT draw(VideoFrame& frame) override {
        if (!picture_->owns(session_)) return S_OK;
        const SIZE size = physicalClientSize(picture_->window());
        if (size.cx <= 0 || size.cy <= 0) return S_OK;
        ComPtr<IDXGISwapChain1> chain;
        if (HRESULT got = swapChain(chain); FAILED(got)) return got;
        if (HRESULT fitted = fitSwapChain(*chain.Get(), size); FAILED(fitted)) return fitted;
        ComPtr<ID3D11Texture2D> backBuffer;
        if (HRESULT got = chain->GetBuffer(0, IID_PPV_ARGS(&backBuffer)); FAILED(got)) return got;
        if (HRESULT drawn = frame.drawInto(backBuffer.Get(), size); FAILED(drawn)) return drawn;
        backBuffer.Reset();
        HRESULT presented = S_OK;
        picture_->presentIfOwner(session_, [&] { presented = chain->Present(1, 0); });
        // An occluded window (DXGI_STATUS_OCCLUDED) is no failure.
        return FAILED(presented) ? presented : S_OK;
    }

private:
    DrawingPath path_;
    VideoDevice device_;
    std::shared_ptr<SharedPicture> picture_;
    UINT_PTR session_;
};

}  // namespace

std::unique_ptr<FrameOutput> makeSwapChainOutput(DrawingPath path, const VideoDevice& device,
                                                 std::shared_ptr<SharedPicture> picture, UINT_PTR session,
                                                 HRESULT& result) {
    auto output = std::make_unique<SwapChainOutput>(path, device, std::move(picture), session);
    ComPtr<IDXGISwapChain1> chain;
    result = output->swapChain(chain);
    if (FAILED(result)) return nullptr;
    return output;
}
