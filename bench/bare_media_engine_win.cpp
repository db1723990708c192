// The floor for the engine's CPU figures with Media Foundation's media engine: the
// simplest frame-server player, on one thread, drawing every new frame the way the
// engine draws into a window Direct3D does not reach (the frame taken into a texture of
// the window's size, copied to memory and drawn with GDI), or with --direct through a
// DXGI swap chain.
// Usage: bare_media_engine_win <video file> <seconds> [width height] [--direct]

#include "process_figures_win.h"
#include "engine/media/media_foundation.h"
#include "engine/media/mf_media_engine.h"

#include <windows.h>
#include <d3d11.h>
#include <dxgi1_2.h>
#include <wrl/client.h>

#include <cstdio>
#include <cwchar>

using Microsoft::WRL::ComPtr;

namespace {

// Plays one video through a Media Foundation media engine that has no window of its own: main asks
// it for each new frame and draws that frame itself. A D3D11 device is shared with the engine
// through a DXGI device manager, so frames arrive as textures on that device. Each one goes either
// to a swap chain's back buffer or through a staging texture to GDI. Events exists because the
// engine requires a callback object. Setup runs in a fixed order, from device to manager to
// attributes to engine, and the CPU and frame figures are printed before the engine is shut down.
class Events final : public IMFMediaEngineNotify {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IMFMediaEngineNotify)) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are constants because the object lives on main's stack: no Release may ever
    // delete it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Events are accepted and dropped; the loop in main learns of new frames by polling
    // OnVideoStreamTick.
    HRESULT STDMETHODCALLTYPE EventNotify(DWORD, DWORD_PTR, DWORD) override { return S_OK; }
};

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// True means failure, so calls can be chained with ||, and a later step that needs an earlier
// one's result is not reached once that one has failed.
bool failed(HRESULT result, const char* what) {
    if (SUCCEEDED(result)) return false;
    std::fprintf(stderr, "%s failed: 0x%08lx\n", what, static_cast<unsigned long>(result));
    return true;
}

}  // namespace

int main() {
    const auto words = commandLineWords();
    if (words.size() < 3) {
        std::fprintf(stderr, "usage: bare_media_engine_win <video file> <seconds> [width height] [--direct]\n");
        return 2;
    }
    const DWORD playMs = static_cast<DWORD>(std::wcstoul(words[2].c_str(), nullptr, 10) * 1000);
    // The program's own name counts as a word: "clip.mp4 30 --direct" makes four, so the size
    // stays 1280 by 720, while "clip.mp4 30 640 360 --direct" makes six and gives 640 by 360.
    const int width = words.size() > 4 ? std::wcstol(words[3].c_str(), nullptr, 10) : 1280;
    const int height = words.size() > 4 ? std::wcstol(words[4].c_str(), nullptr, 10) : 720;
    const bool direct = words.back() == L"--direct";

    ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const MediaFoundationUse mediaFoundation;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"BareMediaEngineWindow";
    ::RegisterClassW(&windowClass);
    HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"bare media engine", WS_POPUP | WS_VISIBLE, 0, 0,
                                    width, height, nullptr, nullptr, windowClass.hInstance, nullptr);

    // Taken before the device and engine exist, so the cost of creating them is part of the CPU
    // figure.
    const double cpuAtStartMs = processCpuMs();
    ComPtr<ID3D11Device> device;
    ComPtr<ID3D11DeviceContext> context;
    if (failed(createD3D11Device(D3D_DRIVER_TYPE_HARDWARE,
                                 D3D11_CREATE_DEVICE_VIDEO_SUPPORT | D3D11_CREATE_DEVICE_BGRA_SUPPORT, &device, &context),
               "D3D11CreateDevice")) {
        return 1;
    }
    ComPtr<ID3D10Multithread> multithread;
    // The engine uses this device from its own threads while main draws with the same immediate
    // context, so the context has to be locked.
    if (SUCCEEDED(device.As(&multithread))) multithread->SetMultithreadProtected(TRUE);
    UINT token = 0;
    ComPtr<IMFDXGIDeviceManager> manager;
    // The token ties ResetDevice to this manager, which refuses a device offered with another one.
    if (failed(createDxgiDeviceManager(&token, &manager), "MFCreateDXGIDeviceManager") ||
        failed(manager->ResetDevice(device.Get(), token), "ResetDevice")) {
        return 1;
    }
    ComPtr<IMFMediaEngineClassFactory> factory;
    ComPtr<IMFAttributes> attributes;
    Events events;
    ComPtr<IMFMediaEngine> engine;
    if (failed(::CoCreateInstance(media_engine_guid::kClassFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_PPV_ARGS(&factory)),
               "media engine class factory") ||
        failed(createAttributes(3, &attributes), "MFCreateAttributes")) {
        return 1;
    }
    attributes->SetUnknown(media_engine_guid::kCallback, &events);
    attributes->SetUnknown(media_engine_guid::kDxgiManager, manager.Get());
    // The same 32-bit BGRA layout as the textures, the swap chain and the GDI bitmap, so no step
    // has to convert pixels.
    attributes->SetUINT32(media_engine_guid::kVideoOutputFormat, DXGI_FORMAT_B8G8R8A8_UNORM);
    if (failed(factory->CreateInstance(0, attributes.Get(), &engine), "CreateInstance")) return 1;
    BSTR url = ::SysAllocString(words[1].c_str());
    engine->SetSource(url);
    ::SysFreeString(url);
    engine->Play();

    // The frame's way to the window: a texture of the window's size, then memory and GDI;
    // or the back buffer of a swap chain.
    D3D11_TEXTURE2D_DESC description{};
    description.Width = static_cast<UINT>(width);
    description.Height = static_cast<UINT>(height);
    description.MipLevels = 1;
    description.ArraySize = 1;
    description.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
    description.SampleDesc.Count = 1;
    description.BindFlags = D3D11_BIND_RENDER_TARGET;
    ComPtr<ID3D11Texture2D> target, readable;
    device->CreateTexture2D(&description, nullptr, &target);
    // The GPU cannot render into memory the CPU reads, hence a second texture. A staging texture
    // may have no bind flags, and CopyResource needs the size and format to match the target's.
    description.Usage = D3D11_USAGE_STAGING;
    description.BindFlags = 0;
    description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    device->CreateTexture2D(&description, nullptr, &readable);
    ComPtr<IDXGISwapChain1> swapChain;
    if (direct) {
        ComPtr<IDXGIDevice> dxgiDevice;
        ComPtr<IDXGIAdapter> adapter;
        ComPtr<IDXGIFactory2> dxgiFactory;
        // The swap chain has to come from the factory that belongs to this device's adapter, so it
        // is reached through the device.
        device.As(&dxgiDevice);
        dxgiDevice->GetAdapter(&adapter);
        adapter->GetParent(IID_PPV_ARGS(&dxgiFactory));
        DXGI_SWAP_CHAIN_DESC1 chain{};
        chain.Width = static_cast<UINT>(width);
        chain.Height = static_cast<UINT>(height);
        chain.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
        chain.SampleDesc.Count = 1;
        chain.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
        // The flip model needs at least two buffers.
        chain.BufferCount = 2;
        chain.SwapEffect = DXGI_SWAP_EFFECT_FLIP_DISCARD;
        if (failed(dxgiFactory->CreateSwapChainForHwnd(device.Get(), window, &chain, nullptr, nullptr, &swapChain),
                   "CreateSwapChainForHwnd")) {
            return 1;
        }
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height marks the rows as top-down, the order in which the mapped texture holds
    // them.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    const RECT whole{0, 0, width, height};
    const MFARGB black{0, 0, 0, 255};
    // No frame has this time, so a first frame at time 0 still counts as new.
    LONGLONG lastFrame = -1;
    FrameTally frames;
    const ULONGLONG end = ::GetTickCount64() + playMs;
    while (::GetTickCount64() < end) {
        runMessageLoopFor(10);
        LONGLONG time = 0;
        // S_FALSE means no new frame and is a success code, so the test is against S_OK rather
        // than with FAILED.
        if (engine->OnVideoStreamTick(&time) != S_OK || time == lastFrame) continue;
        lastFrame = time;
        frames.drew(::GetTickCount64());
        if (swapChain) {
            ComPtr<ID3D11Texture2D> backBuffer;
            swapChain->GetBuffer(0, IID_PPV_ARGS(&backBuffer));
            engine->TransferVideoFrame(backBuffer.Get(), nullptr, &whole, &black);
            // An interval of 1 ties presenting to the display's vertical blank.
            swapChain->Present(1, 0);
            continue;
        }
        engine->TransferVideoFrame(target.Get(), nullptr, &whole, &black);
        context->CopyResource(readable.Get(), target.Get());
        D3D11_MAPPED_SUBRESOURCE mapped{};
        // Without the do-not-wait flag, Map blocks until the GPU has finished the copy.
        if (FAILED(context->Map(readable.Get(), 0, D3D11_MAP_READ, 0, &mapped))) continue;
        // Rows may be padded, so the bitmap's width follows the pitch: at a width of 1366, a pitch
        // of 5632 bytes gives 1408 pixels, of which only 1366 are drawn. Using the plain width
        // would slant the picture.
        info.bmiHeader.biWidth = static_cast<LONG>(mapped.RowPitch / 4);
        HDC dc = ::GetDC(window);
        ::SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                            static_cast<UINT>(height), mapped.pData, &info, DIB_RGB_COLORS);
        ::ReleaseDC(window, dc);
        context->Unmap(readable.Get(), 0);
    }
    const char* name = direct ? "bare_media_engine_direct" : "bare_media_engine";
    // Printed before the pause and shutdown, so tearing down is not measured.
    printProcessFigures(name, cpuAtStartMs, playMs);
    printFramesDrawn(name, frames.perSecond());
    engine->Pause();
    ::Sleep(200);
    engine->Shutdown();
    return 0;
}
