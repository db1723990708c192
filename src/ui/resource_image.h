#pragma once
// Pictures built into the program's resources (RCDATA holding PNG or BMP bytes).

#include "util/unique_handle.h"

#include <cstdint>
#include <vector>

// The bytes of RCDATA resource `id` of the running executable; empty when it has none.
std::vector<std::uint8_t> resourceBytes(int id);

// Resource `id` decoded and scaled to width × height (premultiplied 32-bit), or no
// bitmap when the resource is missing or does not decode.
UniqueBitmap loadResourceImage(int id, int width, int height);
