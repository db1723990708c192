#pragma once
// MFPlay's entry point, from mfplay.dll loaded out of System32 at run time (the
// program restricts DLL loading and does not link the library).

#include <windows.h>
#include <mfplay.h>

// Creates an empty player that draws into `videoWindow` and reports to `callback` on
// the calling thread. Fails with E_NOINTERFACE when mfplay.dll is not available.
HRESULT createMediaPlayer(IMFPMediaPlayerCallback* callback, HWND videoWindow, IMFPMediaPlayer** player);
