#pragma once
// The size of a window's swap chain buffers: the window's client area in physical
// pixels, whatever the DPI awareness of the thread that asks, so that nothing scales the
// picture on its way to the screen. Checked before each present, so the buffers follow
// the window through moves, resizes and DPI or display changes.

#include <windows.h>
#include <dxgi1_2.h>

// Zero when the window is gone or has no area.
SIZE physicalClientSize(HWND window);

// Resizes the buffers of `chain` (none of which may be held) to `size` when they differ.
HRESULT fitSwapChain(IDXGISwapChain1& chain, SIZE size);
