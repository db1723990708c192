#pragma once
// DirectComposition of the system (dcomp.dll, Windows 8 and later), looked for at run
// time so that the program starts without it; loaded once, for the life of the process.

#include <windows.h>
#include <dxgi.h>

using DCompositionCreateDeviceFn = HRESULT(WINAPI*)(IDXGIDevice*, REFIID, void**);

// DCompositionCreateDevice; null when the system has none (`result` says why).
DCompositionCreateDeviceFn directCompositionDeviceMaker(HRESULT& result);
