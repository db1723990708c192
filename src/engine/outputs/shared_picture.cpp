#include "engine/outputs/shared_picture.h"

#include "engine/outputs/bgrx_bitmap.h"
#include "engine/outputs/idle_picture.h"
#include "engine/outputs/swap_chain_size.h"
#include "engine/outputs/video_window_dc.h"
#include "util/trace.h"

#include <chrono>
#include <cstring>

namespace {

// Longer than any one frame takes to draw: a wait that long means the drawing thread is
// itself waiting for the window's thread.
constexpr auto kWindowThreadPatience = std::chrono::milliseconds(200);

}  // namespace

void SharedPicture::setOwner(UINT_PTR session) { owner_ = session; }

void SharedPicture::letGoOfFrame() {
    std::unique_lock<std::timed_mutex> guard(lock_, kWindowThreadPatience);
    if (!guard) return;  // the next owner's first frame replaces what is kept
    straight_ = false;
    pixels_.clear();
    pixels_.shrink_to_fit();
    width_ = height_ = 0;
}

void SharedPicture::close() {
    closed_ = true;
    // Waits for a drawing under way, so that nothing reaches the window once it is gone.
    std::unique_lock<std::timed_mutex> guard(lock_, kWindowThreadPatience);
}

void SharedPicture::moveTo(HWND window, bool attachedAnew) {
    // Blocking: the drawing under way must be done with the old window first.
    std::lock_guard<std::timed_mutex> guard(lock_);
    window_ = window;
    // A frame kept here can be painted into the new window; one presented into the old
    // window went with it.
    straight_ = false;
    closed_ = false;
    if (!attachedAnew) return;  // a copy in memory draws: see letGoOfSwapChain
    swapChain_ = WindowSwapChain{};  // DXGI's is bound to its window
    swapChainDevice_.Reset();
    screenCheck_.attached();
}

void SharedPicture::letGoOfSwapChain() {
    std::unique_lock<std::timed_mutex> guard(lock_, kWindowThreadPatience);
    if (!guard) return;  // then it goes with the picture
    swapChain_ = WindowSwapChain{};
    swapChainDevice_.Reset();
}

bool SharedPicture::paint(HDC dc, const RECT& area) {
    std::unique_lock<std::timed_mutex> guard(lock_, kWindowThreadPatience);
    if (!guard) return true;  // the owner is drawing right now
    if (straight_) return false;
    if (pixels_.empty()) {
        ::FillRect(dc, &area, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    } else {
        blit(dc, area);
    }
    return true;
}

void SharedPicture::drawStraight(UINT_PTR session) {
    std::lock_guard<std::timed_mutex> guard(lock_);
    if (owns(session)) straight_ = true;
}

void SharedPicture::showFrame(UINT_PTR session, const std::uint8_t* pixels, int width, int height, int stride) {
    if (!pixels || width <= 0 || height <= 0 || stride < width * 4) return;
    std::lock_guard<std::timed_mutex> guard(lock_);
    if (!owns(session)) return;
    straight_ = false;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    pixels_.resize(rowBytes * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        std::memcpy(pixels_.data() + rowBytes * static_cast<std::size_t>(row),
                    pixels + static_cast<std::size_t>(stride) * static_cast<std::size_t>(row), rowBytes);
    }
    width_ = width;
    height_ = height;
    RECT client{};
    const HWND window = window_;
    if (!::GetClientRect(window, &client)) return;
    VideoWindowDc dc(window, drawsThroughTopLevel());
    if (dc.get()) blit(dc.get(), client);
}

bool SharedPicture::presentIfOwner(UINT_PTR session, const std::function<void()>& present) {
    std::lock_guard<std::timed_mutex> guard(lock_);
    if (!owns(session)) return false;
    present();
    straight_ = true;
    return true;
}

void SharedPicture::blit(HDC dc, const RECT& area) const {
    const BITMAPINFO info = bgrxBitmapInfo(width_, height_);
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
    if (areaWidth == width_ && areaHeight == height_) {
        ::SetDIBitsToDevice(dc, area.left, area.top, width_, height_, 0, 0, 0, height_, pixels_.data(), &info,
                            DIB_RGB_COLORS);
        return;
    }
    // A frame smaller than the window (a small video on a large screen) is made in its
    // own size, which costs far less to copy from the video device, and stretched here.
    ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchDIBits(dc, area.left, area.top, areaWidth, areaHeight, 0, 0, width_, height_, pixels_.data(), &info,
                    DIB_RGB_COLORS, SRCCOPY);
}

HRESULT SharedPicture::swapChain(ID3D11Device* device, DrawingPath path, const SwapChainMaker& make,
                                 Microsoft::WRL::ComPtr<IDXGISwapChain1>& chain) {
    std::lock_guard<std::timed_mutex> guard(lock_);
    if (closed_) return E_ABORT;
    if (!swapChain_.chain || swapChainDevice_.Get() != device || swapChainPath_ != path) {
        swapChain_ = WindowSwapChain{};  // the window's one goes before another is made
        swapChainDevice_.Reset();
        if (HRESULT made = make(swapChain_); FAILED(made)) {
            swapChain_ = WindowSwapChain{};
            return made;
        }
        swapChainDevice_ = device;
        swapChainPath_ = path;
    }
    chain = swapChain_.chain;
    return S_OK;
}

bool SharedPicture::hasSwapChain() {
    std::unique_lock<std::timed_mutex> guard(lock_, kWindowThreadPatience);
    return !guard || swapChain_.chain != nullptr;  // held by a player drawing: it has one, or makes it
}

bool SharedPicture::presentIdlePicture(HBITMAP logo) {
    std::unique_lock<std::timed_mutex> guard(lock_, kWindowThreadPatience);
    if (!guard) return true;  // a player draws right now; the idle picture is repainted a moment later
    if (closed_ || !swapChain_.chain || path_ == DrawingPath::WindowDcCopy || path_ == DrawingPath::TopLevelDcCopy) {
        return false;
    }
    IDXGISwapChain1* chain = swapChain_.chain.Get();
    const SIZE size = physicalClientSize(window_);
    if (size.cx <= 0 || size.cy <= 0) return true;
    HRESULT result = fitSwapChain(*chain, size);
    Microsoft::WRL::ComPtr<ID3D11Texture2D> backBuffer;
    if (SUCCEEDED(result)) result = chain->GetBuffer(0, IID_PPV_ARGS(&backBuffer));
    if (SUCCEEDED(result)) {
        Microsoft::WRL::ComPtr<ID3D11Device> device;
        backBuffer->GetDevice(&device);
        Microsoft::WRL::ComPtr<ID3D11DeviceContext> context;
        device->GetImmediateContext(&context);
        const std::vector<std::uint8_t> pixels = idlePicturePixels(logo, size.cx, size.cy);
        if (pixels.empty()) {
            result = E_OUTOFMEMORY;
        } else {
            context->UpdateSubresource(backBuffer.Get(), 0, nullptr, pixels.data(), static_cast<UINT>(size.cx) * 4, 0);
            backBuffer.Reset();
            result = chain->Present(0, 0);
        }
    }
    if (FAILED(result)) traceFailure(L"presenting the idle picture", result);
    straight_ = false;
    return true;
}
