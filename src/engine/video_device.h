#pragma once
// The Direct3D 11 device on which the media engine decodes (in hardware where the GPU
// can) and hands over frames, with the DXGI device manager that shares it with Media
// Foundation. One for the whole process: every player and every window's swap chain use
// it (a window can have one swap chain only), and Media Foundation under Wine keeps each
// media engine, and with it the device it was given, after its shut-down.

#include <windows.h>
#include <d3d11.h>
#include <mfobjects.h>
#include <wrl/client.h>

struct VideoDevice {
    Microsoft::WRL::ComPtr<ID3D11Device> device;
    Microsoft::WRL::ComPtr<ID3D11DeviceContext> context;
    Microsoft::WRL::ComPtr<IMFDXGIDeviceManager> manager;
    bool software = false;  // WARP: no GPU could be used
};

// The process's video device: the GPU's, else Direct3D's software one (WARP). Made on
// first use, and again when a driver reset has taken the last one. Any thread.
HRESULT sharedVideoDevice(VideoDevice& device);
