#pragma once
// Logo values for APlayer_SetCustomLogo: encoded image bytes decoded through the
// Windows Imaging Component into a bitmap.

#include <windows.h>

#include <cstddef>
#include <cstdint>

// The auxiliary-call code that turns image bytes into a logo value.
inline constexpr INT_PTR kAuxCallBytesToLogo = 1003;

// An HBITMAP owned by the caller, as INT_PTR; 0 when the bytes are no picture.
INT_PTR logoFromImageBytes(const std::uint8_t* bytes, std::size_t count);
