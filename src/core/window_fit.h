#pragma once
// Keeping a window on its monitor: a window larger than the monitor's work area (a
// design size at a high DPI on a small screen) is made to fit, and one that reaches
// past the area is moved back into it.

#include "core/panel_placement.h"

// `window` shrunk to at most the size of `area` and moved, as little as possible, to
// lie wholly inside it. An empty area leaves the window as it is.
PixelRect fitIntoArea(const PixelRect& window, const PixelRect& area);
