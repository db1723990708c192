#include "util/image_decode.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <cstring>

namespace {

// A 24-bit bottom-up BMP file image of w × h pixels, all of one colour.
std::vector<std::uint8_t> solidBmp(int w, int h, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    const int row = (w * 3 + 3) & ~3;
    std::vector<std::uint8_t> file(54 + static_cast<size_t>(row) * h, 0);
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
            std::uint8_t* p = &file[54 + static_cast<size_t>(y) * row + x * 3];
            p[0] = b, p[1] = g, p[2] = r;
        }
    return file;
}

struct ComScope {
    ComScope() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComScope() { ::CoUninitialize(); }
};

BITMAP bitmapInfo(HBITMAP bitmap) {
    BITMAP info{};
    ::GetObjectW(bitmap, sizeof(info), &info);
    return info;
}

}  // namespace

TEST(ImageDecode, DecodesABmpAndScalesItToTheTileSize) {
    ComScope com;
    const UniqueBitmap bitmap = decodeImage(solidBmp(1366, 20, 30, 60, 200), 168, 95);
    ASSERT_TRUE(bitmap);
    const BITMAP info = bitmapInfo(bitmap.get());
    EXPECT_EQ(info.bmWidth, 168);
    EXPECT_EQ(info.bmHeight, 95);
    EXPECT_EQ(info.bmBitsPixel, 32);
    const auto* pixel = static_cast<const std::uint8_t*>(info.bmBits) + (47 * 168 + 80) * 4;
    EXPECT_NEAR(pixel[0], 30, 2);
    EXPECT_NEAR(pixel[1], 60, 2);
    EXPECT_NEAR(pixel[2], 200, 2);
}

TEST(ImageDecode, KeepsTheOwnSizeWhenNoneIsAsked) {
    ComScope com;
    const UniqueBitmap bitmap = decodeImage(solidBmp(7, 3, 0, 0, 0));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmapInfo(bitmap.get()).bmWidth, 7);
    EXPECT_EQ(bitmapInfo(bitmap.get()).bmHeight, 3);
}

TEST(ImageDecode, EmptyTruncatedOrForeignBytesGiveNoBitmap) {
    ComScope com;
    std::vector<std::uint8_t> truncated = solidBmp(64, 64, 1, 2, 3);
    truncated.resize(60);
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {},
        {'B', 'M'},
        truncated,
        std::vector<std::uint8_t>(4096, 0xAB),
    };
    for (const auto& bytes : inputs) EXPECT_FALSE(decodeImage(bytes, 168, 95)) << bytes.size();
}
