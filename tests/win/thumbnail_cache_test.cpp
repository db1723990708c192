// The covers' small copies: made once from the cover, read instead of it afterwards,
// made anew when the cover changes, removed with it; the cover itself untouched.

#include "library/thumbnail_cache.h"

#include "support/solid_bmp.h"
#include "win/temp_folder.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

namespace {

COLORREF centrePixel(HBITMAP bitmap, int width, int height) {
    WindowDc screen(nullptr);
    UniqueMemoryDc dc(::CreateCompatibleDC(screen.get()));
    SelectedObject selected(dc.get(), bitmap);
    return ::GetPixel(dc.get(), width / 2, height / 2);
}

class ThumbnailCacheTest : public testing::Test {
protected:
    void SetUp() override {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        folder.writeFile(L"0.jpg", solidBmp(640, 360, 255, 0, 0));  // blue
    }
    void TearDown() override { ::CoUninitialize(); }

    std::wstring cover() const { return folder.file(L"0.jpg"); }
    std::wstring copies() const { return TempFolder::listingOf(folder.file(L"thumbnails")); }

    TempFolder folder;
};

TEST_F(ThumbnailCacheTest, TheCopyStandsInForTheCoverUntilTheCoverChanges) {
    const std::string original = folder.readFile(L"0.jpg");
    const UniqueBitmap first = coverThumbnail(cover(), 32, 18);
    ASSERT_TRUE(first);
    EXPECT_EQ(centrePixel(first.get(), 32, 18), RGB(0, 0, 255));
    const std::wstring made = copies();
    EXPECT_EQ(made.rfind(L"0.jpg.", 0), 0u) << made;

    {
        // A cover no one else may open is not read again: the copy serves.
        const HANDLE held = ::CreateFileW(cover().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        const UniqueBitmap again = coverThumbnail(cover(), 32, 18);
        ::CloseHandle(held);
        ASSERT_TRUE(again);
        EXPECT_EQ(centrePixel(again.get(), 32, 18), RGB(0, 0, 255));
    }
    EXPECT_EQ(folder.readFile(L"0.jpg"), original) << "the cover stays as it was";

    // Another picture under the same name, of the same size, later: a new copy, the old one gone.
    folder.writeFile(L"0.jpg", solidBmp(640, 360, 0, 255, 0));  // green
    FILETIME later{};
    ::GetSystemTimeAsFileTime(&later);
    reinterpret_cast<ULARGE_INTEGER&>(later).QuadPart += 10'000'000ull * 60;
    const HANDLE cover = ::CreateFileW(this->cover().c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_TRUE(::SetFileTime(cover, nullptr, nullptr, &later));
    ::CloseHandle(cover);
    const UniqueBitmap changed = coverThumbnail(this->cover(), 32, 18);
    ASSERT_TRUE(changed);
    EXPECT_EQ(centrePixel(changed.get(), 32, 18), RGB(0, 255, 0));
    EXPECT_NE(copies(), made);
    EXPECT_EQ(copies().find(L' '), std::wstring::npos) << "one copy: " << copies();

    // Another size of tile (another DPI) is another copy, which replaces this one.
    EXPECT_TRUE(coverThumbnail(this->cover(), 48, 27));
    EXPECT_NE(copies().find(L"48x27"), std::wstring::npos) << copies();
    EXPECT_EQ(copies().find(L' '), std::wstring::npos) << copies();

    removeCoverThumbnails(this->cover());
    EXPECT_EQ(copies(), L"");
    EXPECT_EQ(folder.listing(), L"0.jpg thumbnails");
}

TEST_F(ThumbnailCacheTest, AMissingOrBrokenCoverHasNoPictureAndNoCopy) {
    EXPECT_FALSE(coverThumbnail(folder.file(L"9.jpg"), 32, 18));
    folder.writeFile(L"1.jpg", "not a picture");
    EXPECT_FALSE(coverThumbnail(folder.file(L"1.jpg"), 32, 18));
    EXPECT_EQ(copies(), L"");
}

}  // namespace
