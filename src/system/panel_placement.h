#pragma once
// Where the control panel sits: the bottom-right corner of the primary screen, above a
// taskbar along the bottom and otherwise in the work area's corner (core/panel_placement.h
// has the rules). Coordinates are this process's screen pixels.

#include "core/panel_placement.h"

#include <windows.h>

#include <optional>

// The taskbar's rectangle as the shell reports it (SHAppBarMessage, ABM_GETTASKBARPOS),
// or empty when the query fails.
std::optional<PixelRect> taskbarRect();

// Moves `panel`, at its current size, into its corner.
void placeControlPanel(HWND panel);
