#pragma once
// A 24-bit bottom-up BMP file image of w × h pixels, all of one colour: the layout
// that cover pictures are stored in.

#include <cstdint>
#include <cstring>
#include <string>

inline std::string solidBmp(int w, int h, std::uint8_t b = 0, std::uint8_t g = 0, std::uint8_t r = 0) {
    const int row = (w * 3 + 3) & ~3;
    std::string file(54 + static_cast<size_t>(row) * h, '\0');
    auto put32 = [&](size_t at, std::uint32_t v) { std::memcpy(&file[at], &v, 4); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    put32(22, static_cast<std::uint32_t>(h));
    file[26] = 1;
    file[28] = 24;
    put32(34, static_cast<std::uint32_t>(row * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            char* p = &file[54 + static_cast<size_t>(y) * row + x * 3];
            p[0] = static_cast<char>(b), p[1] = static_cast<char>(g), p[2] = static_cast<char>(r);
        }
    return file;
}
