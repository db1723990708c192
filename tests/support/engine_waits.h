#pragma once
// How long tests wait for the playback engine to reach a state: an open may take the
// engine's own open timeout before the file is given up (core/engine_timings.h), and a
// busy machine adds to that.

#include "core/engine_timings.h"

#include <windows.h>

// For a video just chosen to be playing (or given up).
inline constexpr DWORD kEngineOpenWaitMs = static_cast<DWORD>(EngineTimings{}.openTimeoutMs) + 10000;

// For a video of `clipMs` that plays now to end and the next one to be opened.
constexpr DWORD videoEndWaitMs(DWORD clipMs) { return clipMs + kEngineOpenWaitMs; }

// The test videos of 12 s (tests/data): long enough to be still playing after a chain of
// waits, and their length.
inline constexpr DWORD kLongClipMs = 12000;
