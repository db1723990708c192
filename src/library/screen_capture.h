#pragma once
// A picture of the screen as the bytes of a BMP file.

#include <cstdint>
#include <vector>

// The screen rectangle from (0, 0), `width` × `height` pixels, as a 24-bit BMP file image
// (core/bmp_layout.h): the picture upright, its bottom row stored first, without the
// mouse pointer. Sizes are physical pixels (the program is DPI aware). When the copy
// fails the pixels are black, the file still complete; sizes that no file can hold give
// no bytes.
std::vector<std::uint8_t> captureScreenBitmap(int width, int height);
