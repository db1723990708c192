// The program's wrapper: every operation drives the instance in globals().playerHandle.
// What it only passes on is the engine's own behaviour (aplayer_test.cpp); here are the
// wrapper's own rules.

#include "aplayer_test_support.h"
#include "globals/globals.h"
#include "globals/aplayer_engine.h"
#include "globals/aplayer_logo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

// The wrapper's handle is global and outlives a test, so it is cleared on both sides. TearDown
// destroys whatever handle is current; zero, or one a test has already destroyed, is ignored by
// the engine.
class APlayerEngineTest : public ::testing::Test {
protected:
    void SetUp() override { globals().playerHandle = 0; }
    void TearDown() override {
        APlayer_Destroy(globals().playerHandle);
        globals().playerHandle = 0;
    }
};

TEST_F(APlayerEngineTest, OperationsBeforeCreateGoToHandleZero) {
    APlayerEngine engine;
    engine.open(testDataPath("solid_teal_160x90_1s.mp4"));
    engine.play();
    engine.setVolume();
    engine.setConfig(1, "x");
    EXPECT_EQ(engine.getState(), 0);
    EXPECT_EQ(engine.getVolume(), 0);
    EXPECT_EQ(engine.getConfig(1), "");
    EXPECT_EQ(engine.getWindow(), nullptr);
    // Opening and playing don't create an engine on demand.
    EXPECT_EQ(globals().playerHandle, 0u);
}

TEST_F(APlayerEngineTest, CreateStoresTheHandleAndEveryCopyDrivesThatEngine) {
    APlayerEngine engine;
    const APlayerHandle handle = engine.create(nullptr, 20, 30, 160, 90);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(globals().playerHandle, handle);
    EXPECT_EQ(engine.getWindow(), APlayer_GetWindow(handle));

    APlayerEngine copy = engine;
    // The wrapper keeps no handle of its own: a value set through the copy is read back through
    // the original and through a newly made object.
    copy.setConfig(3, "shared");
    EXPECT_EQ(engine.getConfig(3), "shared");
    EXPECT_EQ(APlayerEngine{}.getConfig(3), "shared");

    // The engine has no parent, so the position is in screen coordinates and can be compared with
    // GetWindowRect directly.
    copy.moveVideoWindow(50, 60, 100, 40, true);
    RECT bounds{};
    ::GetWindowRect(engine.getWindow(), &bounds);
    EXPECT_EQ(bounds.left, 50);
    EXPECT_EQ(bounds.top, 60);
    EXPECT_EQ(bounds.right - bounds.left, 100);
    EXPECT_EQ(bounds.bottom - bounds.top, 40);
    EXPECT_FALSE(engine.getVersion().empty());

    // Fetched before destroy(), after which getWindow() has only null to give.
    HWND window = engine.getWindow();
    copy.destroy();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(engine.getWindow(), nullptr);
}

TEST_F(APlayerEngineTest, SetVolumeTurnsZeroAndNoValueInto80) {
    APlayerEngine engine;
    engine.create(nullptr, 20, 30, 160, 90);
    const struct {
        std::optional<int> given;
        int playing;  // the engine plays above 100 at 100 and below 0 at 0
    } cases[] = {{std::nullopt, 80}, {0, 80}, {1, 1}, {55, 55}, {100, 100}, {101, 100}, {-3, 0}};
    for (const auto& c : cases) {
        // 42 is none of the expected results, so a setVolume that changed nothing would show.
        APlayer_SetVolume(globals().playerHandle, 42);
        // Only zero and a missing value become 80. Negative values are passed on, so -3 ends as 0,
        // silence, while 0 itself does not.
        if (c.given) engine.setVolume(*c.given);
        else engine.setVolume();
        EXPECT_EQ(engine.getVolume(), c.playing) << (c.given ? *c.given : -999);
    }
}

TEST_F(APlayerEngineTest, LogoComesFromAnImageFile) {
    APlayerEngine engine;
    engine.create(nullptr, 40, 40, 96, 48);
    HWND window = engine.getWindow();
    engine.setCustomLogo(testDataPath("logo_red_32x16.png"));
    EXPECT_TRUE(pumpUntil([&] { return isNear(windowPixel(window, 0.5, 0.5), Rgb{255, 0, 0}); }, 3000));
    // The window is red at this point, so black can only come from the logo being dropped.
    engine.setCustomLogo("");  // no logo: black again
    EXPECT_TRUE(pumpUntil([&] { return isNear(windowPixel(window, 0.5, 0.5), Rgb{0, 0, 0}); }, 3000));
    engine.setCustomLogo(testDataPath("no_such_logo.png"));
    EXPECT_TRUE(pumpUntil([&] { return isNear(windowPixel(window, 0.5, 0.5), Rgb{0, 0, 0}); }, 3000));
}

TEST(APlayerEngineLogo, AuxCall1003DecodesImageBytes) {
    APlayerEngine engine;
    const std::vector<std::uint8_t> png = logoPictureBytes();
    ASSERT_FALSE(png.empty());
    const std::vector<std::uint8_t> garbage(200, 0x5A);

    const INT_PTR logo = engine.bytesToLogo(png);
    // The caller owns the returned bitmap, hence the DeleteObject below.
    ASSERT_NE(logo, 0);
    BITMAP info{};
    ASSERT_NE(::GetObjectW(reinterpret_cast<HBITMAP>(logo), sizeof(info), &info), 0);
    EXPECT_EQ(info.bmWidth, 32);
    // The sign of the height is left out of the check, so either row order passes.
    EXPECT_EQ(std::abs(info.bmHeight), 16);
    ::DeleteObject(reinterpret_cast<HBITMAP>(logo));

    EXPECT_EQ(engine.bytesToLogo(garbage), 0);
    EXPECT_EQ(engine.bytesToLogo({}), 0);
    // The bytes are the ones decoded above, so it is the number 1002 that makes this give 0. The
    // next two calls use 1003 with a null pointer and with a negative length.
    EXPECT_EQ(engine.auxCall(1002, reinterpret_cast<INT_PTR>(png.data()), static_cast<INT_PTR>(png.size())), 0);
    EXPECT_EQ(engine.auxCall(1003, 0, 10), 0);
    EXPECT_EQ(engine.auxCall(1003, reinterpret_cast<INT_PTR>(png.data()), -1), 0);
    EXPECT_EQ(engine.auxCall(), 0);
}

}  // namespace
