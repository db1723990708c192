#pragma once
// What a video window shows while nothing plays: black, with the logo (when there is
// one) scaled to fill the window and cropped to keep its shape.

#include <windows.h>

#include <cstdint>
#include <vector>

void paintIdlePicture(HDC dc, const RECT& area, HBITMAP logo);

// The same picture, `width` x `height`, as 32-bit BGRX pixels, top row first, for a
// window that Direct3D presents to. Empty when it cannot be made.
std::vector<std::uint8_t> idlePicturePixels(HBITMAP logo, int width, int height);
