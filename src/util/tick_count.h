#pragma once
// Milliseconds since the system started, as the signed numbers that the timing rules of
// core/ count in: a clock that only moves forward, whatever the wall clock does.

#include <windows.h>

#include <cstdint>

inline std::int64_t nowMs() { return static_cast<std::int64_t>(::GetTickCount64()); }
