#pragma once
// The Direct3D 11 device on which the media engine decodes (in hardware where the GPU
// can) and hands over frames, with the DXGI device manager that shares it with Media
// Foundation. One per engine instance, shared by the players of its files and its
// window's swap chain: a device per file would stay behind with every file under Wine,
// whose media engine keeps the device it was given after its shut-down; one device for
// the whole process would let one window's output disturb another's under Wine (frames
// taken through memory came out black once a swap chain of another window had gone).

#include <windows.h>
#include <d3d11.h>
#include <mfobjects.h>
#include <wrl/client.h>

#include <mutex>

struct VideoDevice {
    Microsoft::WRL::ComPtr<ID3D11Device> device;
    Microsoft::WRL::ComPtr<ID3D11DeviceContext> context;
    Microsoft::WRL::ComPtr<IMFDXGIDeviceManager> manager;
    bool software = false;  // WARP: no GPU could be used
};

// Waits until the device has carried out all it was given so far, presents included, or
// `limitMs` has passed. Under Wine a read of the screen must not meet a present being
// carried out (engine/outputs/window_screen_check.h).
void waitForDevice(const VideoDevice& device, DWORD limitMs);

class SharedVideoDevice {
public:
    // The device: the GPU's, else Direct3D's software one (WARP). Made on first use, and
    // again when a driver reset has taken the last one. Any thread.
    HRESULT get(VideoDevice& device);

private:
    std::mutex lock_;
    VideoDevice device_;
};
