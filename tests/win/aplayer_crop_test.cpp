#include "engine/outputs/media_crop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CropCase {
    int pictureWidth, pictureHeight, targetWidth, targetHeight;
    NormalizedRect expected;
};

TEST(CenterCropSource, KeepsTheCentredPartWithTheTargetsShape) {
    // 320x80 into a square needs 80 of the 320 columns, a quarter, so the edges are 0.5 - 0.125
    // and 0.5 + 0.125. 9x16 into 16:9 needs 9 * 9 / 16 = 5.0625 of 16 rows.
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
    // Each row spoils another one of the four sizes.
    const int sizes[][4] = {{0, 80, 200, 200}, {320, 0, 200, 200}, {320, 80, 0, 200}, {320, 80, 200, -5}};
    for (const auto& s : sizes) {
        const NormalizedRect crop = centerCropSource(s[0], s[1], s[2], s[3]);
        EXPECT_EQ(crop.left, 0.0);
        EXPECT_EQ(crop.top, 0.0);
        EXPECT_EQ(crop.right, 1.0);
        EXPECT_EQ(crop.bottom, 1.0);
    }
}

struct SharedSizeCase {
    const char* what;
    PixelSize pixels, display;
    std::vector<PixelSize> targets;
    PixelSize expected;
};

// One picture taken for every screen is as large as the screen that needs the most of it.
TEST(SharedPictureSize, ServesTheScreenThatNeedsTheMostOfThePicture) {
    const SharedSizeCase cases[] = {
        {"4K on one 1080p screen", {3840, 2160}, {3840, 2160}, {{1920, 1080}}, {1920, 1080}},
        {"4K on 1080p and 1440p", {3840, 2160}, {3840, 2160}, {{1920, 1080}, {2560, 1440}}, {2560, 1440}},
        {"small video: its own size", {160, 90}, {160, 90}, {{1920, 1080}, {1280, 720}}, {160, 90}},
        // A square screen shows the middle 9/16 of a 16:9 picture: 1080 across it needs
        // 1920 of the whole width.
        {"square screen", {3840, 2160}, {3840, 2160}, {{1080, 1080}}, {1920, 1080}},
        // Anamorphic pixels: the crop follows the display shape, the size the pixels.
        {"anamorphic", {1440, 1080}, {16, 9}, {{960, 540}}, {720, 540}},
        {"no screen: the whole picture", {640, 360}, {640, 360}, {}, {640, 360}},
        {"screens without area", {640, 360}, {640, 360}, {{0, 0}, {-5, 10}}, {640, 360}},
    };
    for (const SharedSizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelSize size = sharedPictureSize(c.pixels, c.display, c.targets.data(), static_cast<int>(c.targets.size()));
        EXPECT_EQ(size.width, c.expected.width);
        EXPECT_EQ(size.height, c.expected.height);
    }
}

TEST(PixelsOf, RoundsAPartToWholePixelsInsideThePictureNeverEmpty) {
    const struct {
        NormalizedRect part;
        PixelSize size;
        PixelRect expected;
    } cases[] = {
        {{0.0, 0.0, 1.0, 1.0}, {160, 90}, {0, 0, 160, 90}},
        {{0.21875, 0.0, 0.78125, 1.0}, {160, 90}, {35, 0, 90, 90}},  // 16:9 into a square
        {{0.5, 0.5, 0.5, 0.5}, {10, 10}, {5, 5, 1, 1}},              // nothing: one pixel
        {{0.999, 0.0, 1.0, 1.0}, {10, 10}, {9, 0, 1, 10}},           // at the edge: the last one
    };
    for (const auto& c : cases) {
        const PixelRect rect = pixelsOf(c.part, c.size);
        EXPECT_EQ(rect, c.expected) << rect.left << "," << rect.top << " " << rect.width << "x" << rect.height;
    }
}

}  // namespace
