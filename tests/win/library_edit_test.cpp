// Removing, renaming and moving videos of the library: the record file keeps every byte
// that is not the record changed, a cover goes only when nothing else names it, a video
// file is never touched, and a write that fails changes nothing.

#include "library/library_edit.h"

#include "core/record_file.h"
#include "library/thumbnail_cache.h"
#include "support/solid_bmp.h"
#include "util/ansi_text.h"
#include "win/temp_folder.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

namespace {

class LibraryEditTest : public testing::Test {
protected:
    void SetUp() override {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ASSERT_TRUE(::CreateDirectoryW(folder.file(L"covers").c_str(), nullptr));
        for (const wchar_t* name : {L"a.mp4", L"b.mp4", L"c.mp4"}) folder.writeFile(name, "video");
        for (int i = 0; i < 3; ++i) folder.writeFile(L"covers\\" + std::to_wstring(i) + L".jpg", solidBmp(32, 18));
    }
    void TearDown() override { ::CoUninitialize(); }

    LibraryFiles files() const { return {folder.file(L"records"), narrowToAnsi(folder.file(L"covers"))}; }
    std::string video(const wchar_t* name) const { return narrowToAnsi(folder.file(name)); }
    std::string cover(int n) const { return narrowToAnsi(folder.file(L"covers\\" + std::to_wstring(n) + L".jpg")); }
    std::string record(const wchar_t* name, int n, const std::string& note = "") const {
        return formatRecord(video(name), cover(n), note);
    }
    ChosenVideo chosen(int position, const wchar_t* name, int n, const std::string& note = "") const {
        return {position, video(name), cover(n), note};
    }
    bool exists(const std::string& path) const {
        return ::GetFileAttributesW(widenAnsi(path).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    TempFolder folder;
};

TEST_F(LibraryEditTest, RemovingAVideoTakesItsRecordAndCoverAndLeavesTheRest) {
    const std::string before = "; kept by hand\r\n" + record(L"a.mp4", 0) + "\r\n" + record(L"b.mp4", 1) +
                               " stray\r\n" + record(L"c.mp4", 2, "Dunes");
    folder.writeFile(L"records", before);
    // A copy of the cover in the thumbnail cache goes with it.
    ASSERT_TRUE(coverThumbnail(widenAnsi(cover(0)), 16, 9));
    ASSERT_NE(TempFolder::listingOf(folder.file(L"covers\\thumbnails")), L"");

    EXPECT_EQ(removeVideo(files(), chosen(1, L"a.mp4", 0)).outcome, EditOutcome::changed);
    EXPECT_EQ(folder.readFile(L"records"), "; kept by hand\r\n" + record(L"b.mp4", 1) + " stray\r\n" +
                                               record(L"c.mp4", 2, "Dunes"));
    EXPECT_FALSE(exists(cover(0)));
    EXPECT_TRUE(exists(video(L"a.mp4"))) << "the video file stays";
    EXPECT_EQ(TempFolder::listingOf(folder.file(L"covers\\thumbnails")), L"");

    // A record that shares its line with other text goes alone.
    EXPECT_EQ(removeVideo(files(), chosen(1, L"b.mp4", 1)).outcome, EditOutcome::changed);
    EXPECT_EQ(folder.readFile(L"records"), "; kept by hand\r\n stray\r\n" + record(L"c.mp4", 2, "Dunes"));
    EXPECT_EQ(TempFolder::listingOf(folder.file(L"covers")), L"2.jpg thumbnails");
}

TEST_F(LibraryEditTest, ACoverGoesOnlyWhenNothingElseNamesItAndAVideoNever) {
    struct Case {
        const char* situation;
        std::string records;
        std::string coverPath;  // of the record removed, the first one
        bool coverGoes;
    };
    const std::string outside = narrowToAnsi(folder.file(L"mine.jpg"));
    folder.writeFile(L"mine.jpg", solidBmp(4, 4));
    const Case cases[] = {
        {"another record's cover too", formatRecord(video(L"a.mp4"), cover(0), "") + "\r\n" + formatRecord(video(L"b.mp4"), cover(0), ""), cover(0), false},
        {"the cover letter case aside", formatRecord(video(L"a.mp4"), cover(1), "") + "\r\n" + formatRecord(video(L"b.mp4"), narrowToAnsi(folder.file(L"COVERS\\1.JPG")), ""), cover(1), false},
        {"a picture outside the cover folder", formatRecord(video(L"a.mp4"), outside, ""), outside, false},
        {"another record's video", formatRecord(video(L"a.mp4"), cover(2), "") + "\r\n" + formatRecord(cover(2), cover(1), ""), cover(2), false},
        {"its own video", formatRecord(cover(2), cover(2), ""), cover(2), false},
        {"named by nothing else", formatRecord(video(L"a.mp4"), cover(2), ""), cover(2), true},
    };
    for (const Case& c : cases) {
        folder.writeFile(L"records", c.records);
        const LibraryRecords before = parseRecords(c.records, systemAnsiCodec());
        const ChosenVideo first{1, before.videoPaths[0], before.coverPaths[0], ""};
        EXPECT_EQ(removeVideo(files(), first).outcome, EditOutcome::changed) << c.situation;
        EXPECT_EQ(exists(c.coverPath), !c.coverGoes) << c.situation;
        EXPECT_TRUE(exists(video(L"a.mp4"))) << c.situation;
    }
}

TEST_F(LibraryEditTest, TheRecordIsFoundByItsFieldsWhenTheFileChangedMeanwhile) {
    folder.writeFile(L"records", record(L"b.mp4", 1) + "\r\n" + record(L"a.mp4", 0));
    // The user saw a.mp4 first; someone moved it since.
    EXPECT_EQ(removeVideo(files(), chosen(1, L"a.mp4", 0)).outcome, EditOutcome::changed);
    EXPECT_EQ(folder.readFile(L"records"), record(L"b.mp4", 1));
    // One that is no longer there: nothing changes.
    EXPECT_EQ(removeVideo(files(), chosen(1, L"c.mp4", 2)).outcome, EditOutcome::gone);
    EXPECT_EQ(folder.readFile(L"records"), record(L"b.mp4", 1));
    EXPECT_TRUE(exists(cover(2)));
}

TEST_F(LibraryEditTest, ANameBecomesTheNoteAndAnEmptyOneGivesTheFilesNameBack) {
    const std::string tail = "\r\n" + record(L"b.mp4", 1) + "\r\n; end";
    folder.writeFile(L"records", record(L"a.mp4", 0) + tail);
    struct Case {
        std::wstring name;
        std::string note;  // the note then (before: the note of the step before)
        EditOutcome outcome;
    } cases[] = {
        {L"海边日落", narrowToAnsi(L"海边日落"), EditOutcome::changed},
        {L"海边日落", narrowToAnsi(L"海边日落"), EditOutcome::unchanged},
        {L"", "", EditOutcome::changed},
        {L"  Dunes ", "Dunes", EditOutcome::changed},  // spaces around are no part of it
        {L"   ", "", EditOutcome::changed},
        {L"a", "", EditOutcome::unchanged},  // the file's own name, as the tile showed it
        {L"a@b", "", EditOutcome::refused},
        {L"two\r\nlines", "", EditOutcome::refused},
        {L"\u0E27\u0E34\u0E14", "", EditOutcome::refused},  // Thai: outside the code page
        {L"Sea", "Sea", EditOutcome::changed},
    };
    std::string note;
    for (const Case& c : cases) {
        EXPECT_EQ(renameVideo(files(), chosen(1, L"a.mp4", 0, note), c.name).outcome, c.outcome) << narrowToAnsi(c.name);
        EXPECT_EQ(folder.readFile(L"records"), record(L"a.mp4", 0, c.note) + tail) << narrowToAnsi(c.name);
        note = c.note;
    }
}

TEST_F(LibraryEditTest, MovingAVideoChangesOnlyTheOrder) {
    folder.writeFile(L"records", record(L"a.mp4", 0) + "\r\n" + record(L"b.mp4", 1) + "\r\n" + record(L"c.mp4", 2));
    EXPECT_EQ(moveVideo(files(), chosen(3, L"c.mp4", 2), 1).outcome, EditOutcome::changed);
    EXPECT_EQ(folder.readFile(L"records"),
              record(L"c.mp4", 2) + "\r\n" + record(L"a.mp4", 0) + "\r\n" + record(L"b.mp4", 1));
    EXPECT_EQ(moveVideo(files(), chosen(1, L"c.mp4", 2), 2).outcome, EditOutcome::unchanged);
    EXPECT_EQ(moveVideo(files(), chosen(1, L"c.mp4", 2), 4).outcome, EditOutcome::changed);
    EXPECT_EQ(folder.readFile(L"records"),
              record(L"a.mp4", 0) + "\r\n" + record(L"b.mp4", 1) + "\r\n" + record(L"c.mp4", 2));
    EXPECT_EQ(TempFolder::listingOf(folder.file(L"covers")), L"0.jpg 1.jpg 2.jpg");
}

// Another program holds the record file open: the change cannot be written, and nothing
// changes, the cover included.
TEST_F(LibraryEditTest, AChangeThatCannotBeWrittenChangesNothing) {
    const std::string before = record(L"a.mp4", 0) + "\r\n" + record(L"b.mp4", 1);
    folder.writeFile(L"records", before);
    const HANDLE held = ::CreateFileW(folder.file(L"records").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const EditResult removed = removeVideo(files(), chosen(1, L"a.mp4", 0));
    const EditResult renamed = renameVideo(files(), chosen(1, L"a.mp4", 0), L"Sea");
    const EditResult moved = moveVideo(files(), chosen(1, L"a.mp4", 0), 3);
    ::CloseHandle(held);
    for (const EditResult& result : {removed, renamed, moved}) {
        EXPECT_EQ(result.outcome, EditOutcome::failed);
        EXPECT_NE(result.error, 0u);
    }
    EXPECT_EQ(folder.readFile(L"records"), before);
    EXPECT_TRUE(exists(cover(0)));
    EXPECT_EQ(folder.listing(), L"a.mp4 b.mp4 c.mp4 covers records") << "no temporary file is left";
}

}  // namespace
