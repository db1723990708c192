/*
 * Puts the globals into a used state, calls initGlobals and compares them with their start values.
 * A single test does this in one pass, so it also shows that the reset does not depend on what the
 * globals held before.
 */
#include "globals/globals.h"

#include <gtest/gtest.h>

// Whatever the globals held, initGlobals gives every one of the thirteen its start value
// (the program relies on it once; each test case starts from it).
TEST(Globals, InitGivesEveryGlobalItsStartValue) {
    AppGlobals& g = globals();
    g.coverCaptured = 1;
    g.coverImage = {'B', 'M'};
    g.pendingVideoPath = "D:\\v\\sea.mp4";
    // One image in a list of 16 by 16 differs from the start state in count and in size, so merely
    // emptying this list would still fail the size checks.
    g.thumbnailImageList.reset(ImageList_Create(16, 16, ILC_COLOR32, 1, 1));
    ImageList_SetImageCount(g.thumbnailImageList.get(), 1);
    g.videoPaths = {"D:\\v\\sea.mp4"};
    g.coverPaths = {"C:\\c\\0.jpg"};
    g.recordNotes = {"note"};
    g.currentIndex = 1;
    g.hotkeyTable = {HotkeyEntry{nullptr, 1, nullptr}};
    g.hotkeyPrevWndProc = &DefWindowProcW;
    g.panelPrevWndProc = &DefWindowProcW;
    g.playerHandle = 7;

    initGlobals();
    EXPECT_EQ(g.coverCaptured, 0);
    EXPECT_TRUE(g.coverImage.empty());
    EXPECT_TRUE(g.pendingVideoPath.empty());
    // Asserted, since the calls below need a valid image list.
    ASSERT_TRUE(g.thumbnailImageList);
    EXPECT_EQ(ImageList_GetImageCount(g.thumbnailImageList.get()), 0);
    int width = 0, height = 0;
    ImageList_GetIconSize(g.thumbnailImageList.get(), &width, &height);
    EXPECT_EQ(width, kThumbnailWidth);
    EXPECT_EQ(height, kThumbnailHeight);
    EXPECT_TRUE(g.videoPaths.empty());
    EXPECT_TRUE(g.coverPaths.empty());
    EXPECT_TRUE(g.recordNotes.empty());
    EXPECT_EQ(g.currentIndex, 0);
    EXPECT_TRUE(g.hotkeyTable.empty());
    EXPECT_EQ(g.hotkeyPrevWndProc, nullptr);
    EXPECT_EQ(g.panelPrevWndProc, nullptr);
    EXPECT_EQ(g.playerHandle, 0u);
}
