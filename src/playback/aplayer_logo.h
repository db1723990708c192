#pragma once
// Logo values for APlayer_SetCustomLogo: encoded image bytes decoded through the
// Windows Imaging Component into a bitmap.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The auxiliary-call code that turns image bytes into a logo value.
inline constexpr INT_PTR kAuxCallBytesToLogo = 1003;

// An HBITMAP owned by the caller, as INT_PTR; 0 when the bytes are no picture.
INT_PTR logoFromImageBytes(const std::uint8_t* bytes, std::size_t count);

// The whole file, or nothing when it cannot be read. Files beyond `limit` bytes count
// as unreadable: no picture file is that large.
std::vector<std::uint8_t> readImageFile(const std::string& ansiPath, std::size_t limit = 64u << 20);
