#include "app/library_tiles.h"
#include "app/startup.h"
#include "playback/control_panel.h"
#include "playback/playback_controller.h"

#include "globals/globals.h"
#include "app/main_window.h"
#include "library/record_store.h"
#include "support/shown_tiles.h"
#include "support/solid_bmp.h"
#include "temp_folder.h"
#include "util/ansi_text.h"
#include "util/file_io.h"
#include "aplayer_test_support.h"

#include <gtest/gtest.h>
#include <objbase.h>


namespace {

constexpr DWORD kThumbnailTimeoutMs = 20000;

// The library's record file lives beside the running executable, here the test's.
class LibraryListTest : public testing::Test {
protected:
    void SetUp() override {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        initGlobals();
        // The three records cover three cases: a cover that decodes, 1.jpg which is never written,
        // and 2.jpg which is no picture.
        covers.writeFile(L"0.jpg", solidBmp(320, 180));
        covers.writeFile(L"2.jpg", "not a picture");
        // A video that is there: the controller passes over missing ones.
        covers.writeFile(L"clip.part1.mp4", "");
        const std::string folder = narrowToAnsi(covers.path());
        // In each record the video follows splj@, the cover tpdz@ and the note bznr@. Records are
        // separated by a line break, and the last one goes without. An empty note makes the tile
        // fall back to the display name.
        const std::string records = "splj@D:\\v\\sea.mp4@tpdz@" + folder + "\\0.jpg@bznr@@\r\n"
                                    "splj@D:\\v\\rain.mp4@tpdz@" + folder + "\\1.jpg@bznr@Beach@\r\n"
                                    "splj@" + folder + "\\clip.part1.mp4@tpdz@" + folder + "\\2.jpg@bznr@@";
        ASSERT_TRUE(replaceFileAtomically(recordFilePath(), records));
        ASSERT_TRUE(window.create());
    }
    void TearDown() override {
        setNowPlayingListener({});  // it names this fixture's window
        setPlayingListener({});
        setNothingPlayableListener({});
        ::DeleteFileW(recordFilePath().c_str());
        ::CoUninitialize();
    }

    // The record of video D:\v\<number>.mp4 with the cover `coverName` of the covers' folder.
    std::string coveredRecord(int number, const std::wstring& coverName) const {
        return "splj@D:\\v\\" + std::to_string(number) + ".mp4@tpdz@" + narrowToAnsi(covers.file(coverName)) +
               "@bznr@@\r\n";
    }

    // The colour in the middle of tile `position`'s picture (black when it has none).
    COLORREF pictureColour(int position) {
        const int image = window.list().itemImage(position);
        if (image == I_IMAGENONE) return RGB(0, 0, 0);
        WindowDc screen(nullptr);
        UniqueMemoryDc dc(::CreateCompatibleDC(screen.get()));
        UniqueBitmap canvas(::CreateCompatibleBitmap(screen.get(), kThumbnailWidth, kThumbnailHeight));
        SelectedObject selected(dc.get(), canvas.get());
        ImageList_Draw(globals().thumbnailImageList.get(), image, dc.get(), 0, 0, ILD_NORMAL);
        return ::GetPixel(dc.get(), 80, 40);
    }

    // Runs the window's messages until every picture the tiles asked for has come.
    bool waitForThumbnails() {
        // False means the time ran out with covers still pending, so callers assert the result.
        return pumpUntil([this] { return !window.thumbnails().busy(); }, kThumbnailTimeoutMs);
    }

    // Declared before the window and so destroyed after it: the folder outlives the window that
    // shows its covers.
    TempFolder covers;
    MainWindow window;
    ControlPanel panel;
};

TEST_F(LibraryListTest, OneTilePerRecordCaptionedByNoteOrDisplayName) {
    refreshLibraryList(window);
    // The captions are there at once, before any cover has been decoded.
    IconListView& list = window.list();
    ASSERT_EQ(list.itemCount(), 3);
    EXPECT_EQ(list.itemCaption(1), L"sea");
    EXPECT_EQ(list.itemCaption(2), L"Beach");
    EXPECT_EQ(list.itemCaption(3), L"clip.part1");
    EXPECT_EQ(globals().videoPaths.size(), 3u);

    // Only the first cover decodes; the others' tiles stay without a picture.
    ASSERT_TRUE(waitForThumbnails());
    EXPECT_EQ(ImageList_GetImageCount(globals().thumbnailImageList.get()), 1);  // the one picture
    EXPECT_EQ(list.itemImage(1), 0);
    EXPECT_EQ(list.itemImage(2), I_IMAGENONE);
    EXPECT_EQ(list.itemImage(3), I_IMAGENONE);
}

TEST_F(LibraryListTest, RefreshRebuildsInsteadOfAppending) {
    refreshLibraryList(window);
    refreshLibraryList(window);  // before the first one's covers arrived
    ASSERT_TRUE(waitForThumbnails());
    EXPECT_EQ(window.list().itemCount(), 3);
    EXPECT_EQ(ImageList_GetImageCount(globals().thumbnailImageList.get()), 1);
    refreshLibraryList(window);
    ASSERT_TRUE(waitForThumbnails());
    EXPECT_EQ(ImageList_GetImageCount(globals().thumbnailImageList.get()), 1);
    EXPECT_EQ(window.list().itemImage(1), 0);
}

TEST_F(LibraryListTest, PicturesArriveInLibraryOrderOnTheirOwnTiles) {
    // Twelve covers of three colours, every fourth one missing.
    std::string records;
    const std::uint8_t shades[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int i = 0; i < 12; ++i) {
        const std::wstring name = std::to_wstring(i) + L".bmp";
        if (i % 4 != 3) covers.writeFile(name, solidBmp(1920, 1080, shades[i % 3][0], shades[i % 3][1], shades[i % 3][2]));
        records += coveredRecord(i, name);
    }
    ASSERT_TRUE(replaceFileAtomically(recordFilePath(), records));
    refreshLibraryList(window);
    ASSERT_TRUE(waitForThumbnails());

    const HIMAGELIST images = globals().thumbnailImageList.get();
    EXPECT_EQ(ImageList_GetImageCount(images), 9);
    for (int position = 1; position <= 12; ++position) {
        const int image = window.list().itemImage(position);
        if ((position - 1) % 4 == 3) {
            EXPECT_EQ(image, I_IMAGENONE) << position;
            continue;
        }
        ASSERT_NE(image, I_IMAGENONE) << position;
        // The thumbnail is the tile's own cover: its colour, at thumbnail size.
        IMAGEINFO info{};
        ASSERT_TRUE(ImageList_GetImageInfo(images, image, &info));
        EXPECT_EQ(info.rcImage.right - info.rcImage.left, kThumbnailWidth);
        const std::uint8_t* shade = shades[(position - 1) % 3];
        EXPECT_EQ(pictureColour(position), RGB(shade[2], shade[1], shade[0])) << position;
    }
}

// Tiles removed or moved take no picture from another, whether theirs had come or not.
TEST_F(LibraryListTest, RemovedAndMovedTilesKeepTheirOwnPictures) {
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255);
    std::string records;
    int number = 0;
    for (const COLORREF colour : {red, green, blue}) {
        const std::wstring name = std::to_wstring(number) + L".bmp";
        covers.writeFile(name, solidBmp(64, 36, GetBValue(colour), GetGValue(colour), GetRValue(colour)));
        records += coveredRecord(number++, name);
    }
    ASSERT_TRUE(replaceFileAtomically(recordFilePath(), records));
    refreshLibraryList(window);
    IconListView& list = window.list();
    list.moveItem(3, 1);  // before the pictures came
    ASSERT_TRUE(waitForThumbnails());
    EXPECT_EQ((std::vector<COLORREF>{pictureColour(1), pictureColour(2), pictureColour(3)}),
              (std::vector<COLORREF>{blue, red, green}));
    list.removeItem(1);
    list.moveItem(1, 3);
    EXPECT_EQ((std::vector<COLORREF>{pictureColour(1), pictureColour(2)}), (std::vector<COLORREF>{green, red}));
}

// After the first refresh the tiles come from the covers' small copies: a refresh, as
// after an add, reads no cover again (one no one else may open still has its picture).
TEST_F(LibraryListTest, ARefreshReadsTheCoversCopiesNotTheCovers) {
    refreshLibraryList(window);
    ASSERT_TRUE(waitForThumbnails());
    ASSERT_EQ(window.list().itemImage(1), 0);
    const HANDLE held = ::CreateFileW(covers.file(L"0.jpg").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    refreshLibraryList(window);
    const bool loaded = waitForThumbnails();
    ::CloseHandle(held);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(window.list().itemImage(1), 0);
}

// Each picture at the tiles' size takes 64 KB at 96 DPI (a quarter of a megabyte at
// 200 %): a large library holds those of the tiles on screen and of the screens around
// them, not one per video, wherever the user scrolls to; and the screen below has its
// pictures before the user scrolls to it.
TEST_F(LibraryListTest, ALargeLibraryHoldsPicturesOnlyAroundTheTilesOnScreen) {
    constexpr int kVideos = 5000;
    // A few screens of some thirty tiles each; far fewer than the library's.
    constexpr int kMostPictures = 400;
    // Each its own cover, tiny, a hundred to a folder (Wine makes files slowly in a
    // folder of thousands: docs/wine.md).
    std::string records;
    for (int i = 0; i < kVideos; ++i) {
        const std::wstring name = std::to_wstring(i / 100) + L"\\" + std::to_wstring(i) + L".bmp";
        if (i % 100 == 0) ::CreateDirectoryW(covers.file(std::to_wstring(i / 100)).c_str(), nullptr);
        covers.writeFile(name, solidBmp(8, 8, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i / 256), 90));
        records += coveredRecord(i, name);
    }
    ASSERT_TRUE(replaceFileAtomically(recordFilePath(), records));
    window.setVisible(true);
    refreshLibraryList(window);
    ASSERT_TRUE(waitForThumbnails());
    IconListView& list = window.list();
    const HIMAGELIST images = globals().thumbnailImageList.get();
    EXPECT_EQ(tilesShownWithoutPicture(window.list()), 0);
    EXPECT_LE(ImageList_GetImageCount(images), kMostPictures);

    RECT client{};
    ::GetClientRect(list.handle(), &client);
    for (int screen = 1; screen <= 3; ++screen) {
        ListView_Scroll(list.handle(), 0, client.bottom);
        ::UpdateWindow(list.handle());
        EXPECT_EQ(tilesShownWithoutPicture(window.list()), 0) << "screen " << screen;
        ASSERT_TRUE(waitForThumbnails());
    }

    // At the end of the list the last tiles have theirs, back at the top the first ones,
    // and still no more are held.
    for (const int position : {kVideos, 1}) {
        ListView_EnsureVisible(list.handle(), position - 1, FALSE);
        ::UpdateWindow(list.handle());
        ASSERT_TRUE(pumpUntil([&] { return list.itemImage(position) != I_IMAGENONE; }, kThumbnailTimeoutMs))
            << position;
        ASSERT_TRUE(waitForThumbnails());
        EXPECT_LE(ImageList_GetImageCount(images), kMostPictures) << position;
    }
}

TEST_F(LibraryListTest, ChoosingATileNamesItsVideoAndMakesItCurrent) {
    connectProgram(window, panel);
    refreshLibraryList(window);
    // The third record is the one whose video file exists, so the controller has no reason to move
    // on to another. Its position, counted from one, becomes currentIndex.
    window.onTileChosen(3);
    EXPECT_EQ(globals().currentIndex, 3);
    EXPECT_EQ(window.caption(), L"clip.part1");
}

}  // namespace
