// Numbering and writing of cover files in a folder of the test's own.

#include "library/cover_files.h"
#include "temp_folder.h"
#include "util/ansi_text.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

TEST(NewCoverPath, CountsTheCoversAndTakesTheFirstFreeNumberFromThere) {
    struct Case {
        const char* situation;
        std::vector<std::wstring> files;
        const char* expected;
    } cases[] = {
        {"empty folder", {}, "0.jpg"},
        {"covers 0 and 1", {L"0.jpg", L"1.jpg"}, "2.jpg"},
        {"0 and 2 left after 1 was removed: 2 is taken", {L"0.jpg", L"2.jpg"}, "3.jpg"},
        {"another picture raises the number", {L"0.jpg", L"beach.jpg"}, "2.jpg"},
        {"other extensions do not count", {L"0.jpg", L"notes.txt", L"1.png"}, "1.jpg"},
        {"1 and 2 without 0: the count is 2, taken", {L"1.jpg", L"2.jpg"}, "3.jpg"},
    };
    // A new folder for each case, so files from one cannot raise the count in the next.
    for (const Case& c : cases) {
        TempFolder folder;
        for (const std::wstring& name : c.files) folder.writeFile(name, "x");
        // The count of .jpg files is the first number tried, and taken numbers are stepped over.
        // With 0.jpg and 2.jpg the count is 2, that name exists, so the answer is 3; the gap at 1
        // is not filled.
        EXPECT_EQ(newCoverPath(narrowToAnsi(folder.path())), narrowToAnsi(folder.path()) + "\\" + c.expected)
            << c.situation;
    }
}

TEST(NewCoverPath, ASubfolderWithACoverNameIsNotCountedButNotOverwrittenEither) {
    TempFolder folder;
    ::CreateDirectoryW(folder.file(L"0.jpg").c_str(), nullptr);
    // The count is 0 because directories are left out, yet the name 0.jpg is occupied, so the
    // search moves on to 1.
    EXPECT_EQ(newCoverPath(narrowToAnsi(folder.path())), narrowToAnsi(folder.path()) + "\\1.jpg");
}

TEST(NewCoverPath, AMissingFolderStartsAtZero) {
    TempFolder folder;
    const std::string missing = narrowToAnsi(folder.file(L"Shipintupinmulu"));
    // Asking for a path needs no existing folder: nothing is counted and number 0 is free.
    EXPECT_EQ(newCoverPath(missing), missing + "\\0.jpg");
}

TEST(StoreCoverPicture, WritesTheBytesAndLeavesNoTemporaryFileBehind) {
    TempFolder folder;
    const std::vector<std::uint8_t> picture{'B', 'M', 0, 1, 2, 255};
    ASSERT_TRUE(storeCoverPicture(narrowToAnsi(folder.file(L"0.jpg")), picture));
    // The length 6 is needed because the data contains a zero byte; without it the string would
    // end after "BM".
    EXPECT_EQ(folder.readFile(L"0.jpg"), std::string("BM\0\1\2\xff", 6));
    // The listing must name the cover alone, so a leftover temporary file would show up here.
    EXPECT_EQ(folder.listing(), L"0.jpg");
}

TEST(StoreCoverPicture, AFolderThatDoesNotExistIsReportedAndLeftAlone) {
    TempFolder folder;
    EXPECT_FALSE(storeCoverPicture(narrowToAnsi(folder.file(L"missing\\0.jpg")), {'B', 'M'}));
    // An empty listing shows that the failed store neither created the missing folder nor left a
    // file beside it.
    EXPECT_EQ(folder.listing(), L"");
}

}  // namespace
