/*
 * Hands decodeImage picture bytes built in memory and checks the size and colour of the resulting
 * bitmap, or that there is none. Each test enters a COM apartment before decoding and leaves it
 * after its bitmaps are gone.
 */
#include "util/image_decode.h"

#include "support/solid_bmp.h"

#include <gtest/gtest.h>
#include <objbase.h>


namespace {

std::vector<std::uint8_t> solidBmpBytes(int w, int h, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    const std::string file = solidBmp(w, h, b, g, r);
    return {file.begin(), file.end()};
}

struct ComScope {
    ComScope() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    // Locals are destroyed in reverse order, so a ComScope declared first outlives the bitmap
    // declared after it.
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
    const UniqueBitmap bitmap = decodeImage(solidBmpBytes(1366, 20, 30, 60, 200), 168, 95);
    ASSERT_TRUE(bitmap);
    const BITMAP info = bitmapInfo(bitmap.get());
    EXPECT_EQ(info.bmWidth, 168);
    EXPECT_EQ(info.bmHeight, 95);
    EXPECT_EQ(info.bmBitsPixel, 32);
    // Row 47, column 80 lies near the middle: (47 * 168 + 80) * 4 is byte 31904, with four bytes a
    // pixel and no row padding. The picture has one colour, so the direction of the rows does not
    // matter.
    const auto* pixel = static_cast<const std::uint8_t*>(info.bmBits) + (47 * 168 + 80) * 4;
    EXPECT_NEAR(pixel[0], 30, 2);
    EXPECT_NEAR(pixel[1], 60, 2);
    EXPECT_NEAR(pixel[2], 200, 2);
}

TEST(ImageDecode, KeepsTheOwnSizeWhenNoneIsAsked) {
    ComScope com;
    const UniqueBitmap bitmap = decodeImage(solidBmpBytes(7, 3, 0, 0, 0));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmapInfo(bitmap.get()).bmWidth, 7);
    EXPECT_EQ(bitmapInfo(bitmap.get()).bmHeight, 3);
}

TEST(ImageDecode, EmptyTruncatedOrForeignBytesGiveNoBitmap) {
    ComScope com;
    std::vector<std::uint8_t> truncated = solidBmpBytes(64, 64, 1, 2, 3);
    // The start of the file stays intact while nearly all of its pixels are gone.
    truncated.resize(60);
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {},
        {'B', 'M'},
        truncated,
        std::vector<std::uint8_t>(4096, 0xAB),
    };
    for (const auto& bytes : inputs) EXPECT_FALSE(decodeImage(bytes, 168, 95)) << bytes.size();
}
