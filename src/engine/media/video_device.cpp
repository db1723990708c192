/*
 * Makes a Direct3D device together with its DXGI device manager, and hands out the same pair until
 * the device is lost. SharedVideoDevice::get checks the kept device under its lock and has
 * createVideoDevice replace it when needed; waitForDevice works on whichever copy its caller
 * holds.
 */
#include "engine/media/video_device.h"

#include "engine/media/media_foundation.h"


using Microsoft::WRL::ComPtr;

namespace {

constexpr UINT kVideoDeviceFlags = D3D11_CREATE_DEVICE_VIDEO_SUPPORT | D3D11_CREATE_DEVICE_BGRA_SUPPORT;

HRESULT createVideoDevice(VideoDevice& made) {
    made = VideoDevice{};
    HRESULT result = createD3D11Device(D3D_DRIVER_TYPE_HARDWARE, kVideoDeviceFlags, &made.device, &made.context);
    if (FAILED(result)) {
        result = createD3D11Device(D3D_DRIVER_TYPE_WARP, kVideoDeviceFlags, &made.device, &made.context);
        made.software = SUCCEEDED(result);
    }
    if (FAILED(result)) return result;
    // Media Foundation and every player's thread use the device.
    ComPtr<ID3D10Multithread> multithread;
    if (SUCCEEDED(made.device.As(&multithread))) multithread->SetMultithreadProtected(TRUE);
    UINT resetToken = 0;
    result = createDxgiDeviceManager(&resetToken, &made.manager);
    if (SUCCEEDED(result)) result = made.manager->ResetDevice(made.device.Get(), resetToken);
    // Drops the device too, so that the next get() finds none and tries again instead of handing
    // out a device without a usable manager.
    if (FAILED(result)) made = VideoDevice{};
    return result;
}

}  // namespace

void waitForDevice(const VideoDevice& device, DWORD limitMs) {
    if (!device.device || !device.context) return;
    const D3D11_QUERY_DESC description{D3D11_QUERY_EVENT, 0};
    ComPtr<ID3D11Query> done;
    if (FAILED(device.device->CreateQuery(&description, &done))) return;
    device.context->End(done.Get());
    const ULONGLONG end = ::GetTickCount64() + limitMs;
    BOOL finished = FALSE;
    // S_FALSE means still pending; success or an error ends the wait. Flag 0 lets GetData flush
    // queued commands, without which the query might never finish.
    while (device.context->GetData(done.Get(), &finished, sizeof(finished), 0) == S_FALSE && ::GetTickCount64() < end) {
        ::Sleep(1);
    }
}

HRESULT SharedVideoDevice::get(VideoDevice& device) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!device_.device || FAILED(device_.device->GetDeviceRemovedReason())) {
        if (HRESULT made = createVideoDevice(device_); FAILED(made)) return made;
    }
    // The copy holds its own references, so a caller's old device outlives its replacement here.
    device = device_;
    return S_OK;
}
