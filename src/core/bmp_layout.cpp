/*
 * Computes the sizes of a 24-bit BMP and writes its headers from them. Call bmp24Layout first and
 * check its result, since bmp24Headers takes the sizes as given and validates nothing.
 */
#include "core/bmp_layout.h"

#include <limits>

namespace {

// Shifting byte by byte keeps the file little-endian whatever the processor's order.
void put16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::optional<BmpLayout> bmp24Layout(int width, int height) {
    if (width < 0 || height < 0) return std::nullopt;
    // A width of 5 needs 15 bytes and gets 16. In 64 bits even the largest int sides cannot wrap,
    // so the limit check below sees the true size.
    const std::uint64_t rowLength = (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4;
    const std::uint64_t imageSize = rowLength * static_cast<std::uint64_t>(height);
    const std::uint64_t fileSize = kBmpHeadersSize + imageSize;
    if (fileSize > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return BmpLayout{static_cast<std::uint32_t>(rowLength), static_cast<std::uint32_t>(imageSize),
                     static_cast<std::uint32_t>(fileSize)};
}

std::array<std::uint8_t, kBmpHeadersSize> bmp24Headers(int width, int height, const BmpLayout& layout) {
    std::array<std::uint8_t, kBmpHeadersSize> h{};
    // BITMAPFILEHEADER
    h[0] = 'B';
    h[1] = 'M';
    put32(&h[2], layout.fileSize);
    put32(&h[10], kBmpHeadersSize);
    // BITMAPINFOHEADER
    put32(&h[14], 40);
    put32(&h[18], static_cast<std::uint32_t>(width));
    put32(&h[22], static_cast<std::uint32_t>(height));
    put16(&h[26], 1);
    put16(&h[28], 24);
    put32(&h[34], layout.imageSize);
    return h;
}
