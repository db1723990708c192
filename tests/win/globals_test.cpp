#include "globals/globals.h"

#include <gtest/gtest.h>

TEST(Globals, StartWithWorkingValuesAndEmptyArrays) {
    initGlobals();
    const AppGlobals& g = globals();
    EXPECT_EQ(g.coverCaptured, 0);
    EXPECT_TRUE(g.coverImage.empty());
    EXPECT_TRUE(g.pendingVideoPath.empty());
    ASSERT_TRUE(g.thumbnailImageList);
    EXPECT_EQ(ImageList_GetImageCount(g.thumbnailImageList.get()), 0);
    EXPECT_TRUE(g.videoPaths.empty());
    EXPECT_TRUE(g.coverPaths.empty());
    EXPECT_TRUE(g.recordNotes.empty());
    EXPECT_EQ(g.currentIndex, 0);
    EXPECT_TRUE(g.hotkeyTable.empty());
    EXPECT_EQ(g.hotkeyPrevWndProc, nullptr);
    EXPECT_EQ(g.panelPrevWndProc, nullptr);
    EXPECT_EQ(g.playerHandle, 0u);
}
