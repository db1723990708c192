#pragma once
// Which swap chain a Windows version has for a window: the flip model that discards
// (Windows 10 and later), the sequential flip model (Windows 8 and 8.1, where the first
// flip model came), the copying blt model (Windows 7, which has no flip model).

#include "core/drawing_path.h"

DrawingPath swapChainPathFor(unsigned majorVersion, unsigned minorVersion);

// The flip model a composition swap chain takes on that version (it has no blt model).
DrawingPath compositionSwapEffectFor(unsigned majorVersion, unsigned minorVersion);
