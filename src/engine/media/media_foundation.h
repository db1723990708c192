#pragma once
// The system's media entry points, from mfplat.dll, mfplay.dll and d3d11.dll loaded out
// of System32 at run time: the program restricts DLL loading, links none of them, and
// still starts on a system without them (E_NOINTERFACE then).

#include <windows.h>
#include <d3d11.h>
#include <mfidl.h>
#include <mfplay.h>

#include <string>
#include <vector>

// MFPCreateMediaPlayer: a player that draws into `videoWindow` and reports to `callback`
// on the calling thread, empty when `url` is null.
HRESULT createMediaPlayer(const wchar_t* url, bool startPlayback, IMFPMediaPlayerCallback* callback,
                          HWND videoWindow, IMFPMediaPlayer** player);

HRESULT createSourceResolver(IMFSourceResolver** resolver);
HRESULT createAttributes(UINT32 initialSize, IMFAttributes** attributes);
HRESULT createDxgiDeviceManager(UINT* resetToken, IMFDXGIDeviceManager** manager);
HRESULT createD3D11Device(D3D_DRIVER_TYPE driverType, UINT flags, ID3D11Device** device,
                          ID3D11DeviceContext** context);

// The MIME types of the sources Media Foundation has registered (MFGetSupportedMimeTypes),
// and the file extensions (".mkv") its byte-stream handlers are registered for, where its
// source resolver looks them up.
std::vector<std::wstring> supportedMimeTypes();
std::vector<std::wstring> registeredExtensions();

// Holds Media Foundation started (MFStartup) for as long as it lives.
class MediaFoundationUse {
public:
    MediaFoundationUse();
    ~MediaFoundationUse();
    MediaFoundationUse(const MediaFoundationUse&) = delete;
    MediaFoundationUse& operator=(const MediaFoundationUse&) = delete;

    bool started() const { return started_; }

private:
    bool started_ = false;
};
