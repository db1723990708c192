// Frames straight to the window: the media engine draws each frame into the back
// buffer of the window's DXGI swap chain.

#include "engine/frame_output.h"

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

HRESULT makeSwapChain(ID3D11Device* device, HWND window, ComPtr<IDXGISwapChain1>& swapChain) {
    ComPtr<IDXGIFactory2> factory;
    HRESULT result = factoryOf(device, factory);
    if (FAILED(result)) return result;
    RECT client{};
    ::GetClientRect(window, &client);
    DXGI_SWAP_CHAIN_DESC1 description{};
    description.Width = static_cast<UINT>(client.right > 0 ? client.right : 1);
    description.Height = static_cast<UINT>(client.bottom > 0 ? client.bottom : 1);
    description.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
    description.SampleDesc.Count = 1;
    description.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    description.Scaling = DXGI_SCALING_STRETCH;
    description.AlphaMode = DXGI_ALPHA_MODE_IGNORE;

    // The copying model rather than the flip model: after a flip-model swap chain has
    // presented, GDI draws nothing into its window any more, and the window shows its idle
    // picture with GDI between files; nor does the flip model present into a layered
    // window (the wallpaper's in the shell of Windows 11 24H2 is one). A copy of the frame
    // per frame is little for a GPU.
    description.BufferCount = 1;
    description.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    result = factory->CreateSwapChainForHwnd(device, window, &description, nullptr, nullptr, &swapChain);
    if (FAILED(result)) return result;
    // DXGI would otherwise watch the window's messages and take it full screen on
    // Alt+Enter: a wallpaper never goes full screen.
    factory->MakeWindowAssociation(window, DXGI_MWA_NO_WINDOW_CHANGES | DXGI_MWA_NO_ALT_ENTER);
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
        return picture_->swapChain(device_.device.Get(),
                                   [&](ComPtr<IDXGISwapChain1>& made) {
                                       return makeSwapChain(device_.device.Get(), window, made);
                                   },
                                   chain);
    }

    HRESULT draw(IMFMediaEngine& engine, const VideoShape& shape) override {
        if (!picture_->owns(session_)) return S_OK;
        RECT client{};
        if (!::GetClientRect(picture_->window(), &client) || client.right <= 0 || client.bottom <= 0) return S_OK;
        ComPtr<IDXGISwapChain1> chain;
        if (HRESULT got = swapChain(chain); FAILED(got)) return got;
        const SIZE size{client.right, client.bottom};
        DXGI_SWAP_CHAIN_DESC1 description{};
        chain->GetDesc1(&description);
        if (description.Width != static_cast<UINT>(size.cx) || description.Height != static_cast<UINT>(size.cy)) {
            if (HRESULT resized = chain->ResizeBuffers(0, static_cast<UINT>(size.cx), static_cast<UINT>(size.cy),
                                                       DXGI_FORMAT_UNKNOWN, 0);
                FAILED(resized)) {
                return resized;
            }
        }
        ComPtr<ID3D11Texture2D> backBuffer;
        if (HRESULT got = chain->GetBuffer(0, IID_PPV_ARGS(&backBuffer)); FAILED(got)) return got;
        const MFVideoNormalizedRect crop = cropForTarget(shape, size);
        const RECT whole{0, 0, size.cx, size.cy};
        const MFARGB black{0, 0, 0, 255};
        if (HRESULT drawn = engine.TransferVideoFrame(backBuffer.Get(), &crop, &whole, &black); FAILED(drawn)) {
            return drawn;
        }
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
    auto output = std::make_unique<SwapChainOutput>(path, device, picture, session);
    ComPtr<IDXGISwapChain1> chain;
    result = output->swapChain(chain);
    if (FAILED(result)) return nullptr;
    return output;
}
