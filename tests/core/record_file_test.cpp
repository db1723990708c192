#include "core/record_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

LibraryRecords parse(std::string_view bytes) { return parseRecords(std::string(bytes), latin1Codec()); }

std::vector<std::string> videoPaths(std::string_view bytes) { return parse(bytes).videoPaths; }

const std::string kFirst = "splj@C:\\v\\a.mp4@tpdz@C:\\p\\Shipintupinmulu\\0.jpg@bznr@@";
const std::string kSecond = "splj@D:\\b.mp4@tpdz@C:\\p\\Shipintupinmulu\\1.jpg@bznr@@";

}  // namespace

TEST(RecordFile, FormatsTheSevenPieces) {
    EXPECT_EQ(formatRecord("C:\\v\\a.mp4", "C:\\p\\Shipintupinmulu\\0.jpg", ""), kFirst);
    EXPECT_EQ(formatRecord("v", "c", "my note"), "splj@v@tpdz@c@bznr@my note@");
}

TEST(RecordFile, ReadsRecordsWithTheirFieldsInFileOrder) {
    const LibraryRecords records = parse(kFirst + "\r\n" + kSecond + "\r\nsplj@x@tpdz@y@bznr@a note@");
    EXPECT_EQ(records.videoPaths, (std::vector<std::string>{"C:\\v\\a.mp4", "D:\\b.mp4", "x"}));
    EXPECT_EQ(records.coverPaths,
              (std::vector<std::string>{"C:\\p\\Shipintupinmulu\\0.jpg", "C:\\p\\Shipintupinmulu\\1.jpg", "y"}));
    EXPECT_EQ(records.notes, (std::vector<std::string>{"", "", "a note"}));
}

TEST(RecordFile, SkipsWhatIsNotARecord) {
    struct Case {
        std::string bytes;
        std::vector<std::string> videos;
    };
    const Case cases[] = {
        {"", {}},
        {"\r\n\r\n", {}},
        // Capital tags count like lower-case ones.
        {"SPLJ@A@TPDZ@c@BZNR@@\r\nSplj@b@tPdZ@c@bZnR@@", {"A", "b"}},
        // A record split over two lines is not read; the others are.
        {kFirst + "\r\nsplj@split@tpdz@c\r\n@bznr@@\r\n" + kSecond, {"C:\\v\\a.mp4", "D:\\b.mp4"}},
        // An empty line left by an append to a file ending in a line end.
        {kFirst + "\r\n\r\n" + kSecond, {"C:\\v\\a.mp4", "D:\\b.mp4"}},
        // Stray text around records, an unterminated record at the end.
        {"junk" + kFirst + "more junk\r\nsplj@open@tpdz@", {"C:\\v\\a.mp4"}},
        // "@" inside a path that does not form a tag; a carriage return inside a field.
        {"splj@C:\\a@b.mp4@tpdz@c@bznr@@\r\nsplj@x\ry@tpdz@c@bznr@@", {"C:\\a@b.mp4", "x\ry"}},
        // Only the text before the first NUL is read.
        {kFirst + "\0"s + kSecond, {"C:\\v\\a.mp4"}},
        {"\0"s + kFirst, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(videoPaths(c.bytes), c.videos) << c.bytes;
    }
}

TEST(RecordFile, ArbitraryBytesGiveNoRecords) {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>((i * 7919 + 13) % 255 + 1));
    EXPECT_TRUE(videoPaths(bytes).empty());
    EXPECT_TRUE(parseRecords(bytes, utf8Codec()).videoPaths.empty());  // malformed UTF-8 too
}

TEST(RecordFile, DuplicateTestComparesTheWholeVideoField) {
    const std::string file = kFirst + "\r\nsplj@C:\\a@b.mp4@tpdz@c@bznr@@\r\nSPLJ@E:\\Caps.mp4@TPDZ@c@BZNR@@";
    EXPECT_TRUE(containsVideo(file, "C:\\v\\a.mp4", latin1Codec()));
    EXPECT_TRUE(containsVideo(file, "C:\\a@b.mp4", latin1Codec()));
    EXPECT_TRUE(containsVideo(file, "E:\\Caps.mp4", latin1Codec()));
    EXPECT_FALSE(containsVideo(file, "C:\\a", latin1Codec()));         // a path cut at its "@" is not stored
    EXPECT_FALSE(containsVideo(file, "c:\\v\\A.MP4", latin1Codec()));  // case matters
    EXPECT_FALSE(containsVideo(file, "C:\\v\\a.mp", latin1Codec()));
    EXPECT_FALSE(containsVideo("", "", latin1Codec()));
    EXPECT_FALSE(containsVideo(kFirst + "\0"s + kSecond, "D:\\b.mp4", latin1Codec()));
}

TEST(RecordFile, AppendKeepsEveryByteAndTheLayout) {
    struct Case {
        std::string before;
        std::string after;
    };
    const std::string r = kSecond;
    const Case cases[] = {
        {"", r},                                         // first record: no line end around it
        {kFirst, kFirst + "\r\n" + r},                   // later records: one "\r\n" before
        {kFirst + "\r\n", kFirst + "\r\n\r\n" + r},      // a line end already there stays
        {"\x01garbage\xFF", "\x01garbage\xFF\r\n" + r},  // bytes that are no record are kept
        // From a NUL on, bytes stay behind the new record, which is read in front of them.
        {kFirst + "\0tail"s, kFirst + "\r\n" + r + "\0tail"s},
        {"\0\0junk"s, r + "\0\0junk"s},
    };
    for (const Case& c : cases) {
        const std::string after = appendedFileBytes(c.before, r);
        EXPECT_EQ(after, c.after) << c.before;
        EXPECT_EQ(videoPaths(after).back(), "D:\\b.mp4");
    }
}

// The bad inputs of the record file: each loads what it can (the engine's time is
// linear in the text, see the library_load benchmark), and an append keeps every
// byte already there.
TEST(RecordFile, BadInputsLoadWhatTheyCan) {
    std::string tenMegabyteLine = kFirst;
    while (tenMegabyteLine.size() < 10 * 1024 * 1024) tenMegabyteLine += "splj@" + std::string(97, 'x');
    tenMegabyteLine += kSecond;

    std::string unclosedTags;
    for (int i = 0; i < 100000; ++i) unclosedTags += "splj@";

    std::string manyRecords;
    for (int i = 0; i < 20000; ++i) manyRecords += (i ? "\r\n" : "") + formatRecord("v" + std::to_string(i), "c", "");

    struct Case {
        const char* name;
        std::string bytes;
        std::size_t records;
    };
    const Case cases[] = {
        // The first unclosed tag opens a record whose video path runs to the last one's.
        {"10 MB on one line", tenMegabyteLine, 2},
        {"100,000 unclosed tags", unclosedTags, 0},
        {"unclosed tags, then a record", unclosedTags + "\r\n" + kFirst, 1},
        {"20,000 records", manyRecords, 20000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.bytes).videoPaths.size(), c.records) << c.name;
        EXPECT_FALSE(containsVideo(c.bytes, "absent", latin1Codec())) << c.name;
        const std::string after = appendedFileBytes(c.bytes, kSecond);
        EXPECT_EQ(after.compare(0, c.bytes.size(), c.bytes), 0) << c.name;
    }
}

namespace {

// A code page in which every byte from 0x80 on starts a character of two bytes.
std::u16string widenDoubleBytes(std::string_view bytes) {
    std::u16string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80 && i + 1 < bytes.size()) {
            text += static_cast<char16_t>(0x4E00 + static_cast<unsigned char>(bytes[++i]));
        } else {
            text += static_cast<char16_t>(byte);
        }
    }
    return text;
}

TEST(RecordFile, APathFitsAFieldUnlessItHoldsAFieldMarkerOrALineBreak) {
    struct Case {
        const char* path;
        bool fits;
    } cases[] = {
        {"D:\\v\\sea.mp4", true},
        {"D:\\v\\mail@home.mp4", true},
        {"D:\\v\\a@tpdz.mp4", true},
        {"D:\\v\\@", true},
        {"D:\\v\\sea@tpdz@sun.mp4", false},
        {"D:\\v\\sea@bznr@sun.mp4", false},
        {"D:\\v\\sea@TpDz@sun.mp4", false},
        {"D:\\@bznr@\\sun.mp4", false},
        {"D:\\v\\line\nbreak.mp4", false},
        {"D:\\v\\line\rbreak.mp4", false},
    };
    for (const Case& c : cases) EXPECT_EQ(fitsRecordField(c.path, latin1Codec()), c.fits) << c.path;
    // Read as characters: a double-byte character whose second byte is that of "@" ("丂"
    // in GBK, 0x81 0x40) does not start a marker.
    const AnsiCodec doubleBytes{widenDoubleBytes, nullptr};
    EXPECT_TRUE(fitsRecordField("D:\\v\\\x81@tpdz@.mp4", doubleBytes));
    EXPECT_FALSE(fitsRecordField("D:\\v\\\x81\x81@tpdz@.mp4", doubleBytes));
}

}  // namespace
