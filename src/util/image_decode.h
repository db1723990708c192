#pragma once
// Decodes encoded image bytes (BMP, PNG, JPEG, …) through the Windows Imaging
// Component into a 32-bit top-down DIB section. Never parses headers by hand.

#include "util/unique_handle.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The picture scaled to width × height (stretched), or no bitmap when the bytes are
// empty or cannot be decoded. Width or height 0 keeps the picture's own size.
UniqueBitmap decodeImage(const std::vector<std::uint8_t>& bytes, int width = 0, int height = 0);
UniqueBitmap decodeImage(const void* bytes, std::size_t size, int width = 0, int height = 0);
