#include "app/library_tiles.h"
#include "app/startup.h"
#include "playback/control_panel.h"
#include "playback/playback_controller.h"

#include "globals/globals.h"
#include "app/main_window.h"
#include "library/record_store.h"
#include "support/solid_bmp.h"
#include "temp_folder.h"
#include "util/ansi_text.h"
#include "util/file_io.h"

#include <gtest/gtest.h>
#include <objbase.h>


namespace {

// The library's record file lives beside the running executable, here the test's.
class LibraryListTest : public testing::Test {
protected:
    void SetUp() override {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        initGlobals();
        covers.writeFile(L"0.jpg", solidBmp(320, 180));
        covers.writeFile(L"2.jpg", "not a picture");
        const std::string folder = narrowToAnsi(covers.path());
        const std::string records = "splj@D:\\v\\sea.mp4@tpdz@" + folder + "\\0.jpg@bznr@@\r\n"
                                    "splj@D:\\v\\rain.mp4@tpdz@" + folder + "\\1.jpg@bznr@Beach@\r\n"
                                    "splj@D:\\v\\clip.part1.mp4@tpdz@" + folder + "\\2.jpg@bznr@@";
        ASSERT_TRUE(replaceFileAtomically(recordFilePath(), records));
        ASSERT_TRUE(window.create());
    }
    void TearDown() override {
        setNowPlayingListener({});  // it names this fixture's window
        setPlayingListener({});
        ::DeleteFileW(recordFilePath().c_str());
        ::CoUninitialize();
    }

    TempFolder covers;
    MainWindow window;
    ControlPanel panel;
};

TEST_F(LibraryListTest, OneTilePerRecordCaptionedByNoteOrDisplayName) {
    refreshLibraryList(window);
    IconListView& list = window.list();
    ASSERT_EQ(list.itemCount(), 3);
    EXPECT_EQ(list.itemCaption(1), L"sea");
    EXPECT_EQ(list.itemCaption(2), L"Beach");
    EXPECT_EQ(list.itemCaption(3), L"clip.part1");
    EXPECT_EQ(globals().videoPaths.size(), 3u);

    // Only the first cover decodes; the others' tiles stay without a picture.
    EXPECT_EQ(ImageList_GetImageCount(globals().thumbnailImageList.get()), 1);
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = 1;
    ListView_GetItem(list.handle(), &item);
    EXPECT_EQ(item.iImage, I_IMAGENONE);
}

TEST_F(LibraryListTest, RefreshRebuildsInsteadOfAppending) {
    refreshLibraryList(window);
    refreshLibraryList(window);
    EXPECT_EQ(window.list().itemCount(), 3);
    EXPECT_EQ(ImageList_GetImageCount(globals().thumbnailImageList.get()), 1);
}

TEST_F(LibraryListTest, ChoosingATileNamesItsVideoAndMakesItCurrent) {
    connectProgram(window, panel);
    refreshLibraryList(window);
    window.onTileChosen(3);
    EXPECT_EQ(globals().currentIndex, 3);
    EXPECT_EQ(window.caption(), L"clip.part1");
}

}  // namespace
