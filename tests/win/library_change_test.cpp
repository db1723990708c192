// Changes of the library's files carried out whole or not at all, and what the next
// start makes of a change that a crash cut short.

#include "library/library_change.h"

#include "core/record_file.h"
#include "util/ansi_text.h"
#include "win/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

class LibraryChangeTest : public testing::Test {
protected:
    std::wstring recordFile() const { return folder.file(L"records"); }
    std::string cover(int n) const { return narrowToAnsi(folder.file(L"covers\\" + std::to_wstring(n) + L".jpg")); }
    std::string record(const char* video, int n) const { return formatRecord(video, cover(n), ""); }

    void SetUp() override { ASSERT_TRUE(::CreateDirectoryW(folder.file(L"covers").c_str(), nullptr)); }

    TempFolder folder;
};

TEST_F(LibraryChangeTest, RecordsAndNewFilesComeIntoPlaceTogether) {
    folder.writeFile(L"records", record("D:\\a.mp4", 0));
    LibraryChange change(recordFile());
    ASSERT_TRUE(change.addFile(widenAnsi(cover(1)), "BM1"));
    ASSERT_TRUE(change.editRecords([&](const std::string& now) { return appendedFileBytes(now, record("D:\\b.mp4", 1)); }));
    EXPECT_EQ(folder.readFile(L"records"), record("D:\\a.mp4", 0)) << "written before the commit";
    ASSERT_TRUE(change.commit());
    EXPECT_EQ(folder.readFile(L"records"), record("D:\\a.mp4", 0) + "\r\n" + record("D:\\b.mp4", 1));
    EXPECT_EQ(folder.readFile(L"covers\\1.jpg"), "BM1");
    EXPECT_EQ(TempFolder::listingOf(folder.file(L"covers")), L"1.jpg");
    EXPECT_EQ(folder.listing(), L"covers records");
}

TEST_F(LibraryChangeTest, ANewFileThatCannotTakeItsPlaceUndoesTheRecords) {
    struct Case {
        const char* situation;
        bool recordFileThere;
    } cases[] = {{"a record file", true}, {"no record file yet", false}};
    for (const Case& c : cases) {
        if (c.recordFileThere) folder.writeFile(L"records", record("D:\\a.mp4", 0));
        // A folder where the cover goes: the move cannot replace it.
        ASSERT_TRUE(::CreateDirectoryW(widenAnsi(cover(1)).c_str(), nullptr));
        LibraryChange change(recordFile());
        ASSERT_TRUE(change.addFile(widenAnsi(cover(1)), "BM1"));
        ASSERT_TRUE(change.editRecords([&](const std::string& now) { return appendedFileBytes(now, record("D:\\b.mp4", 1)); }));
        EXPECT_FALSE(change.commit()) << c.situation;
        EXPECT_NE(change.error(), 0u) << c.situation;
        EXPECT_EQ(folder.listing(), c.recordFileThere ? L"covers records" : L"covers") << c.situation;
        if (c.recordFileThere) {
            EXPECT_EQ(folder.readFile(L"records"), record("D:\\a.mp4", 0)) << c.situation;
        }
        EXPECT_EQ(TempFolder::listingOf(folder.file(L"covers")), L"1.jpg") << c.situation << ": only the folder";
        ::RemoveDirectoryW(widenAnsi(cover(1)).c_str());
        ::DeleteFileW(recordFile().c_str());
    }
}

TEST_F(LibraryChangeTest, AnUnreadableRecordFileIsNeverReplaced) {
    // A folder in the record file's place stands for a file that cannot be read.
    ASSERT_TRUE(::CreateDirectoryW(recordFile().c_str(), nullptr));
    LibraryChange change(recordFile());
    EXPECT_FALSE(change.editRecords([](const std::string&) { return std::string("new"); }));
    EXPECT_FALSE(change.commit());
    EXPECT_NE(change.error(), 0u);
    EXPECT_EQ(TempFolder::listingOf(recordFile()), L"");
}

// A crash between the record's write and the cover's move leaves the cover under its
// temporary name: the next start completes that add. Any other leftover goes.
TEST_F(LibraryChangeTest, AtStartACoverWhoseRecordWasWrittenIsCompletedAndOtherLeftoversGo) {
    folder.writeFile(L"records", record("D:\\a.mp4", 0) + "\r\n" + record("D:\\b.mp4", 1));
    folder.writeFile(L"covers\\0.jpg", "BM0");
    folder.writeFile(L"covers\\1.jpg.99-4-0.tmp", "BM1");   // its record is in
    folder.writeFile(L"covers\\2.jpg.99-5-0.tmp", "BM2");   // its record never came
    folder.writeFile(L"covers\\0.jpg.99-6-0.tmp", "BM0'");  // 0.jpg is there already
    folder.writeFile(L"records.99-7-0.tmp", "half");
    folder.writeFile(L"covers\\mine.tmp", "user's");
    cleanUpLibraryLeftovers(recordFile(), narrowToAnsi(folder.file(L"covers")));
    EXPECT_EQ(TempFolder::listingOf(folder.file(L"covers")), L"0.jpg 1.jpg mine.tmp");
    EXPECT_EQ(folder.readFile(L"covers\\0.jpg"), "BM0");
    EXPECT_EQ(folder.readFile(L"covers\\1.jpg"), "BM1");
    EXPECT_EQ(folder.listing(), L"covers records");
}

}  // namespace
