#pragma once
// Media Foundation's entry points, from mfplay.dll and mfplat.dll loaded out of
// System32 at run time (the program restricts DLL loading and links neither).

#include <windows.h>
#include <mfidl.h>
#include <mfplay.h>

// MFPCreateMediaPlayer: a player that draws into `videoWindow` and reports to `callback`
// on the calling thread, empty when `url` is null. E_NOINTERFACE when the system has no
// MFPlay.
HRESULT createMediaPlayer(const wchar_t* url, bool startPlayback, IMFPMediaPlayerCallback* callback,
                          HWND videoWindow, IMFPMediaPlayer** player);

HRESULT createSourceResolver(IMFSourceResolver** resolver);

// Holds Media Foundation started (MFStartup) for as long as it lives.
class MediaFoundationUse {
public:
    MediaFoundationUse();
    ~MediaFoundationUse();
    MediaFoundationUse(MediaFoundationUse&& other) noexcept;
    MediaFoundationUse& operator=(MediaFoundationUse&&) = delete;
    MediaFoundationUse(const MediaFoundationUse&) = delete;
    MediaFoundationUse& operator=(const MediaFoundationUse&) = delete;

    bool started() const { return started_; }

private:
    bool started_ = false;
};
