#include "core/bmp_layout.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

std::uint32_t read32(const std::uint8_t* at) {
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

}  // namespace

TEST(BmpLayout, RowsArePaddedToFourBytes) {
    struct Case {
        int width, height;
        std::uint32_t rowLength, imageSize, fileSize;
    } cases[] = {
        {1920, 1080, 5760, 6220800, 6220854},  // a multiple of 4 wide: no padding
        {1366, 768, 4100, 3148800, 3148854},   // 4098 bytes padded with 2
        {1, 1, 4, 4, 58},                      // 3 bytes padded with 1
        {2, 3, 8, 24, 78},                     // 6 bytes padded with 2
        {3, 2, 12, 24, 78},                    // 9 bytes padded with 3
        {4, 1, 12, 12, 66},
        {0, 5, 0, 0, 54},
        {7, 0, 24, 0, 54},
    };
    for (const Case& c : cases) {
        const auto layout = bmp24Layout(c.width, c.height);
        ASSERT_TRUE(layout) << c.width << " x " << c.height;
        EXPECT_EQ(layout->rowLength, c.rowLength) << c.width << " x " << c.height;
        EXPECT_EQ(layout->imageSize, c.imageSize) << c.width << " x " << c.height;
        EXPECT_EQ(layout->fileSize, c.fileSize) << c.width << " x " << c.height;
    }
}

TEST(BmpLayout, RefusesNegativeSidesAndFilesBeyondThirtyTwoBits) {
    EXPECT_FALSE(bmp24Layout(-1, 10));
    EXPECT_FALSE(bmp24Layout(10, -1));
    EXPECT_FALSE(bmp24Layout(65536, 65536));  // 12 GiB
    // The largest that fits: 4 bytes a row, the file size just below 2^32.
    const int rows = static_cast<int>((0xFFFFFFFFull - 54) / 4);
    ASSERT_TRUE(bmp24Layout(1, rows));
    EXPECT_EQ(bmp24Layout(1, rows)->fileSize, 54u + 4u * static_cast<std::uint32_t>(rows));
    EXPECT_FALSE(bmp24Layout(1, rows + 1));
}

TEST(BmpLayout, HeadersHoldTheFieldsAtTheirOffsets) {
    const auto layout = bmp24Layout(1366, 768);
    ASSERT_TRUE(layout);
    const auto h = bmp24Headers(1366, 768, *layout);
    EXPECT_EQ(h[0], 'B');
    EXPECT_EQ(h[1], 'M');
    EXPECT_EQ(read32(&h[2]), 3148854u);  // bfSize
    EXPECT_EQ(read32(&h[6]), 0u);        // both reserved fields
    EXPECT_EQ(read32(&h[10]), 54u);      // bfOffBits
    EXPECT_EQ(read32(&h[14]), 40u);      // biSize
    EXPECT_EQ(read32(&h[18]), 1366u);    // biWidth
    EXPECT_EQ(read32(&h[22]), 768u);     // biHeight, positive: bottom row first
    EXPECT_EQ(h[26] | h[27] << 8, 1);    // biPlanes
    EXPECT_EQ(h[28] | h[29] << 8, 24);   // biBitCount
    EXPECT_EQ(read32(&h[30]), 0u);       // BI_RGB
    EXPECT_EQ(read32(&h[34]), 3148800u); // biSizeImage
    for (int at = 38; at < 54; at += 4) EXPECT_EQ(read32(&h[at]), 0u) << "offset " << at;
}
