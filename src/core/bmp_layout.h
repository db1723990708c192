#pragma once
// The file layout of an uncompressed 24-bit BMP picture stored bottom row first: a
// 14-byte file header, a 40-byte information header, no colour table, then the rows,
// each padded with zero bytes to a multiple of 4. Cover pictures are kept this way.

#include <array>
#include <cstdint>
#include <optional>

inline constexpr std::uint32_t kBmpHeadersSize = 54;

struct BmpLayout {
    std::uint32_t rowLength = 0;  // width × 3 rounded up to a multiple of 4
    std::uint32_t imageSize = 0;  // rowLength × height
    std::uint32_t fileSize = 0;   // kBmpHeadersSize + imageSize
};

// Empty when a side is negative or the file would not fit the 32-bit size fields.
std::optional<BmpLayout> bmp24Layout(int width, int height);

// The two headers, little-endian: "BM", file size, offset 54; 40, width, height
// (positive: bottom row first), 1 plane, 24 bits, BI_RGB, image size, the rest 0.
std::array<std::uint8_t, kBmpHeadersSize> bmp24Headers(int width, int height, const BmpLayout& layout);
