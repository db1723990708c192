#include "engine/outputs/media_crop.h"

#include <gtest/gtest.h>

namespace {

struct CropCase {
    int pictureWidth, pictureHeight, targetWidth, targetHeight;
    NormalizedRect expected;
};

TEST(CenterCropSource, KeepsTheCentredPartWithTheTargetsShape) {
    const CropCase cases[] = {
        {320, 80, 200, 200, {0.375, 0.0, 0.625, 1.0}},            // wide picture, square target
        {320, 80, 300, 100, {0.125, 0.0, 0.875, 1.0}},            // 4:1 into 3:1
        {4, 3, 16, 9, {0.0, 0.125, 1.0, 0.875}},                  // 4:3 into 16:9: top and bottom go
        {9, 16, 16, 9, {0.0, 0.341796875, 1.0, 0.658203125}},     // portrait into landscape
        {1920, 1080, 1280, 720, {0.0, 0.0, 1.0, 1.0}},            // same shape: all of it
        {16, 9, 1366, 768, {0.0, 0.000244021, 1.0, 0.999755979}}, // nearly the same shape
    };
    for (const CropCase& c : cases) {
        const NormalizedRect crop = centerCropSource(c.pictureWidth, c.pictureHeight, c.targetWidth, c.targetHeight);
        SCOPED_TRACE(testing::Message() << c.pictureWidth << "x" << c.pictureHeight << " into " << c.targetWidth
                                        << "x" << c.targetHeight);
        EXPECT_NEAR(crop.left, c.expected.left, 1e-6);
        EXPECT_NEAR(crop.top, c.expected.top, 1e-6);
        EXPECT_NEAR(crop.right, c.expected.right, 1e-6);
        EXPECT_NEAR(crop.bottom, c.expected.bottom, 1e-6);
        // The shown part, stretched over the target, has the picture's proportions.
        const double shownAspect = (crop.right - crop.left) * c.pictureWidth / ((crop.bottom - crop.top) * c.pictureHeight);
        EXPECT_NEAR(shownAspect, static_cast<double>(c.targetWidth) / c.targetHeight, 1e-9);
    }
}

TEST(CenterCropSource, SizesThatAreNotPositiveGiveTheWholePicture) {
    const int sizes[][4] = {{0, 80, 200, 200}, {320, 0, 200, 200}, {320, 80, 0, 200}, {320, 80, 200, -5}};
    for (const auto& s : sizes) {
        const NormalizedRect crop = centerCropSource(s[0], s[1], s[2], s[3]);
        EXPECT_EQ(crop.left, 0.0);
        EXPECT_EQ(crop.top, 0.0);
        EXPECT_EQ(crop.right, 1.0);
        EXPECT_EQ(crop.bottom, 1.0);
    }
}

}  // namespace
