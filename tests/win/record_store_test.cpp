/*
 * Runs the record store against a real file in a temporary folder, from first creation to files
 * that are damaged or held open. Most tests write or append records, compare the raw bytes on
 * disk, then load the file and look at the lists. loadLibrary returns the number of records but
 * leaves the records themselves in globals(), so a test must load before it reads those lists.
 * Where an append is meant to fail, the folder's listing is checked too, to show that nothing was
 * left behind.
 */
#include "library/record_store.h"

#include "globals/globals.h"
#include "core/record_file.h"
#include "util/ansi_text.h"
#include "util/unique_handle.h"
#include "util/program_dir.h"
#include "win/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace std::string_literals;

namespace {

// The test framework makes a new fixture for each test, so each one starts with an empty folder of
// its own. globals() belongs to the process and carries over from test to test, which is why SetUp
// has to overwrite it.
class RecordStore : public ::testing::Test {
protected:
    void SetUp() override {
        // Stale arrays that every load must replace.
        AppGlobals& g = globals();
        // One entry in each list gives a load that finds no file something to clear: the
        // first-append test expects all three empty after a return of 0.
        g.videoPaths = {"stale"};
        g.coverPaths = {"stale"};
        g.recordNotes = {"stale"};
    }

    std::wstring recordFile() const { return folder.file(kRecordFileName); }
    std::string fileBytes() const { return folder.readFile(kRecordFileName); }
    // Replaces the whole contents, so a loop can call it once per case and start from exactly
    // these bytes.
    void writeRecordFile(const std::string& bytes) const { folder.writeFile(kRecordFileName, bytes); }

    // No test creates this picture. The path is text to store and compare, it contains a space,
    // and the number tells the covers of one test apart.
    static std::string cover(int n) {
        return "C:\\Program Files\\ZephyrDesk\\Shipintupinmulu\\" + std::to_string(n) + ".jpg";
    }

    // Goes with the fixture, after the locals of the test body, so handles a test still holds are
    // closed before the folder is removed.
    TempFolder folder;
};

// Opens the record file the way another program might hold it.
UniqueFile holdFile(const std::wstring& path, DWORD share) {
    // OPEN_EXISTING never creates the file, so it must be there first. The share flags decide what
    // others can do while the handle lives: 0 shuts out every other open, and without
    // FILE_SHARE_DELETE the file can be neither deleted nor replaced by a move.
    return UniqueFile(::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr));
}

}  // namespace

TEST_F(RecordStore, LivesInTheProgramDirectory) {
    // Compares the path alone. The other tests pass a path of their own, so they leave the
    // program's directory untouched.
    EXPECT_EQ(recordFilePath(), programDirectoryW() + L"\\chengxupeizhishipinwenjian.peizhi");
}

TEST_F(RecordStore, FirstAppendCreatesTheFileWithOneRecordAndNoLineEnd) {
    // A missing file counts as an empty library, not as a failure.
    EXPECT_EQ(loadLibrary(recordFile()), 0);
    EXPECT_TRUE(globals().videoPaths.empty());
    EXPECT_TRUE(globals().coverPaths.empty());
    EXPECT_TRUE(globals().recordNotes.empty());
    EXPECT_FALSE(isVideoInLibrary(recordFile(), "D:\\v\\sea.mp4"));

    ASSERT_TRUE(appendRecord(recordFile(), "D:\\v\\sea.mp4", cover(0), ""));
    // An empty note still has its closing mark, which is why the record ends in two "@" in a row.
    EXPECT_EQ(fileBytes(), "splj@D:\\v\\sea.mp4@tpdz@" + cover(0) + "@bznr@@");
    EXPECT_TRUE(isVideoInLibrary(recordFile(), "D:\\v\\sea.mp4"));
    EXPECT_EQ(folder.listing(), L"chengxupeizhishipinwenjian.peizhi");  // no temporary file left
}

TEST_F(RecordStore, LaterAppendsFollowALineEndAndLoadInFileOrder) {
    ASSERT_TRUE(appendRecord(recordFile(), "D:\\a.mp4", cover(0), ""));
    ASSERT_TRUE(appendRecord(recordFile(), "D:\\b.mp4", cover(1), "evening"));
    ASSERT_TRUE(appendRecord(recordFile(), "D:\\c.mp4", cover(2), ""));
    // The line end is written in front of a later record, not behind each one, so the last record
    // stays without one.
    EXPECT_EQ(fileBytes(), formatRecord("D:\\a.mp4", cover(0), "") + "\r\n" +
                               formatRecord("D:\\b.mp4", cover(1), "evening") + "\r\n" +
                               formatRecord("D:\\c.mp4", cover(2), ""));

    EXPECT_EQ(loadLibrary(recordFile()), 3);
    const AppGlobals& g = globals();
    EXPECT_EQ(g.videoPaths, (std::vector<std::string>{"D:\\a.mp4", "D:\\b.mp4", "D:\\c.mp4"}));
    EXPECT_EQ(g.coverPaths, (std::vector<std::string>{cover(0), cover(1), cover(2)}));
    // The three lists share one index. An empty note takes its place like any other; if it were
    // left out, "evening" would move to index 0 and belong to a.mp4.
    EXPECT_EQ(g.recordNotes, (std::vector<std::string>{"", "evening", ""}));
}

TEST_F(RecordStore, LoadsHandWrittenFilesLikeTheFormatSays) {
    writeRecordFile(
        "SPLJ@D:\\Caps.mp4@TPDZ@c0@BZNR@Note@\r\n"
        "splj@D:\\split.mp4@tpdz@c1\r\n@bznr@@\r\n"
        "\r\n"
        "splj@D:\\x@y.mp4@tpdz@c2@bznr@@");
    EXPECT_EQ(loadLibrary(recordFile()), 2);
    EXPECT_EQ(globals().videoPaths, (std::vector<std::string>{"D:\\Caps.mp4", "D:\\x@y.mp4"}));
    EXPECT_EQ(globals().recordNotes, (std::vector<std::string>{"Note", ""}));
}

TEST_F(RecordStore, DuplicateTestComparesWholePathsByteForByte) {
    writeRecordFile(formatRecord("D:\\x@y.mp4", cover(0), "") + "\r\n" + formatRecord("D:\\Sea.mp4", cover(1), ""));
    EXPECT_TRUE(isVideoInLibrary(recordFile(), "D:\\x@y.mp4"));
    // This is what would remain of the first path if it were cut at its "@".
    EXPECT_FALSE(isVideoInLibrary(recordFile(), "D:\\x"));
    EXPECT_TRUE(isVideoInLibrary(recordFile(), "D:\\Sea.mp4"));
    // Stricter than Windows file names usually are, where Sea.mp4 and sea.mp4 would name the same
    // file.
    EXPECT_FALSE(isVideoInLibrary(recordFile(), "D:\\sea.mp4"));
}

// On a Chinese system the file holds GBK bytes, where 0x40 ("@") and 0x5C ("\\") also
// occur as the second byte of a character: 丂 is 81 40, 乗 is 81 5C. Such a byte belongs
// to its character; it never ends a field nor splits a record.
TEST_F(RecordStore, GbkTextsWhoseSecondBytesLookLikeAtOrBackslashStayWhole) {
    // Has to come first and stop the test: under another code page these characters would not
    // become the byte pairs that the test is about.
    ASSERT_EQ(::GetACP(), 936u) << "the Windows tests run on a Chinese system (scripts/test.sh sets its locale)";
    const std::string ding = narrowToAnsi(L"丂"), cheng = narrowToAnsi(L"乗");
    ASSERT_EQ(ding, "\x81\x40");
    ASSERT_EQ(cheng, "\x81\x5C");
    // In the second record the path ends in 81 40 and the tag follows at once, so the file holds
    // 81 40 40. The first 40 is half of the character and the second opens @tpdz@.
    const struct {
        std::string video, cover, note;
    } records[] = {
        {"D:\\" + cheng + "\\" + ding + ".mp4", cover(0), ""},
        // The character right before a tag, and a note made of both.
        {"D:\\v\\" + ding, "C:\\" + ding + "\\Shipintupinmulu\\1.jpg", ding + cheng},
        {"D:\\" + ding + ding + "\\" + cheng + ding + ".mp4", "C:\\" + cheng + "\\Shipintupinmulu\\2.jpg", ding},
    };
    std::string expectedFile;
    std::vector<std::string> videos, covers, notes;
    for (const auto& r : records) {
        ASSERT_TRUE(appendRecord(recordFile(), r.video, r.cover, r.note));
        expectedFile += (expectedFile.empty() ? "" : "\r\n") + formatRecord(r.video, r.cover, r.note);
        videos.push_back(r.video);
        covers.push_back(r.cover);
        notes.push_back(r.note);
    }
    EXPECT_EQ(fileBytes(), expectedFile);

    EXPECT_EQ(loadLibrary(recordFile()), 3);
    EXPECT_EQ(globals().videoPaths, videos);
    EXPECT_EQ(globals().coverPaths, covers);
    EXPECT_EQ(globals().recordNotes, notes);

    for (const std::string& video : videos) EXPECT_TRUE(isVideoInLibrary(recordFile(), video)) << video;
    // Cut where a byte-wise reading would see "@": not a stored path.
    EXPECT_FALSE(isVideoInLibrary(recordFile(), "D:\\v\\\x81"));
    // A cut after a whole character is no match either, because the first record's path goes on
    // behind it.
    EXPECT_FALSE(isVideoInLibrary(recordFile(), "D:\\" + cheng));
}

TEST_F(RecordStore, AppendKeepsEveryByteOfBadFiles) {
    std::string oneLine = "splj@";
    oneLine.append(10 * 1024 * 1024, 'v');
    std::string unclosedTags;
    // Half a million bytes with 100,000 possible starts and no end. A search that read on to the
    // end of the text from each start would go through about 25 billion bytes.
    for (int i = 0; i < 100000; ++i) unclosedTags += "splj@";
    std::string arbitrary;
    // 31 is odd, so each run of 256 steps yields every byte value once, and i / 256 shifts the
    // next run by one: i = 0 gives 0, i = 256 gives 7937, which is 1 as a byte.
    for (int i = 0; i < 65536; ++i) arbitrary.push_back(static_cast<char>(i * 31 + i / 256));

    struct Case {
        const char* name;
        std::string bytes;
        // Records a load finds before the append. A record that stands behind a NUL byte is not
        // counted.
        int records;
    };
    // The s suffix keeps the NUL bytes; a plain literal turned into a std::string would end at the
    // first one.
    const Case cases[] = {
        {"arbitrary bytes", arbitrary, 0},
        {"10 MB on one line", oneLine, 0},
        {"100,000 unclosed tags", unclosedTags, 0},
        {"NUL after a record", formatRecord("D:\\a.mp4", cover(0), "") + "\0tail"s, 1},
        {"NUL first", "\0\0splj@D:\\hidden.mp4@tpdz@c@bznr@@"s, 0},
        {"line end at the end", formatRecord("D:\\a.mp4", cover(0), "") + "\r\n", 1},
    };
    const std::string record = formatRecord("D:\\new.mp4", cover(9), "");
    for (const Case& c : cases) {
        writeRecordFile(c.bytes);
        EXPECT_EQ(loadLibrary(recordFile()), c.records) << c.name;
        // Must be false here, so that the same question answered with true further down can be put
        // down to the append.
        EXPECT_FALSE(isVideoInLibrary(recordFile(), "D:\\new.mp4")) << c.name;

        ASSERT_TRUE(appendRecord(recordFile(), "D:\\new.mp4", cover(9), "")) << c.name;
        EXPECT_EQ(fileBytes(), appendedFileBytes(c.bytes, record)) << c.name;
        // Exactly one more: the damage in front neither swallows the new record nor costs an old
        // one.
        EXPECT_EQ(loadLibrary(recordFile()), c.records + 1) << c.name;
        EXPECT_EQ(globals().videoPaths.back(), "D:\\new.mp4") << c.name;
        EXPECT_TRUE(isVideoInLibrary(recordFile(), "D:\\new.mp4")) << c.name;
    }
}

// Something in the way of the file: nothing is written, nothing already there is lost,
// and nothing is left beside it.
TEST_F(RecordStore, AFileThatCannotBeReplacedIsLeftAsItIs) {
    const std::string original = formatRecord("D:\\a.mp4", cover(0), "");
    const struct {
        const char* name;
        // The returned handle is the obstruction and lasts as long as the caller keeps it. The
        // directory case needs none and returns an empty one.
        std::function<UniqueFile()> obstruct;  // what holds the file, if anything
        bool directory;                        // a directory in the file's place
        int recordsRead;
    } cases[] = {
        {"a directory in its place",
         [&] {
             ::CreateDirectoryW(recordFile().c_str(), nullptr);
             return UniqueFile();
         },
         true, 0},
        // Held without sharing: it can be neither read nor replaced.
        {"held by another program", [&] { return holdFile(recordFile(), 0); }, false, 0},
        // Readable, but open without delete sharing: the move over it fails.
        {"held open for reading", [&] { return holdFile(recordFile(), FILE_SHARE_READ | FILE_SHARE_WRITE); }, false, 1},
    };
    for (const auto& c : cases) {
        ::RemoveDirectoryW(recordFile().c_str());
        ::DeleteFileW(recordFile().c_str());
        // Must happen before obstruct() runs, since holdFile opens an existing file.
        if (!c.directory) writeRecordFile(original);
        {
            // The inner block closes the handle before the bytes are compared; a file held without
            // sharing could not be read back.
            const UniqueFile held = c.obstruct();
            ASSERT_TRUE(c.directory || held) << c.name;
            EXPECT_EQ(loadLibrary(recordFile()), c.recordsRead) << c.name;
            EXPECT_EQ(isVideoInLibrary(recordFile(), "D:\\a.mp4"), c.recordsRead > 0) << c.name;
            EXPECT_FALSE(appendRecord(recordFile(), "D:\\b.mp4", cover(1), "")) << c.name;
        }
        if (c.directory) {
            EXPECT_TRUE(::GetFileAttributesW(recordFile().c_str()) & FILE_ATTRIBUTE_DIRECTORY) << c.name;
        } else {
            EXPECT_EQ(fileBytes(), original) << c.name;
        }
        // One expected name fits all cases, because the directory carries the record file's name.
        EXPECT_EQ(folder.listing(), L"chengxupeizhishipinwenjian.peizhi") << c.name;
    }
}

TEST_F(RecordStore, WithoutItsFolderNothingIsWritten) {
    // The append does not create the folder "missing", as the empty listing below shows.
    EXPECT_FALSE(appendRecord(folder.file(L"missing\\records"), "D:\\b.mp4", cover(1), ""));
    EXPECT_EQ(loadLibrary(folder.file(L"missing\\records")), 0);
    EXPECT_EQ(folder.listing(), L"");
}

TEST_F(RecordStore, AFileHeldOpenForAMomentIsReplacedOnceItIsLetGo) {
    const std::string first = formatRecord("D:\\a.mp4", cover(0), "");
    writeRecordFile(first);
    // A scanner reads the file for a moment, sharing everything it can.
    UniqueFile held = holdFile(recordFile(), FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    ASSERT_TRUE(held);
    // The thread works on held by reference, so this function leaves it alone until the join. The
    // append begins while the file is still open and has to succeed all the same.
    std::thread scanner([&held] {
        ::Sleep(150);
        held.reset();
    });
    const bool appended = appendRecord(recordFile(), "D:\\b.mp4", cover(1), "");
    // Joined before anything is checked: a std::thread destroyed while still joinable ends the
    // whole process.
    scanner.join();
    EXPECT_TRUE(appended);
    EXPECT_EQ(fileBytes(), first + "\r\n" + formatRecord("D:\\b.mp4", cover(1), ""));
    EXPECT_EQ(folder.listing(), L"chengxupeizhishipinwenjian.peizhi");
}
