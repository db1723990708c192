/*
 * Tests edits of a record file made on its raw bytes: dropping a record, replacing its note and
 * moving it. Each edit test finds the records with spans(), hands one span (or, for a move, the
 * whole list) to the edit and compares the complete resulting file, so stray text, line ends and
 * bytes after a NUL are checked too. The last test covers the index arithmetic that tells where a
 * video stands after a move or a removal. Record positions count from 1, the span vector from 0.
 */
#include "core/record_edit.h"

#include "core/record_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// A record is splj@video@tpdz@cover@bznr@note@. A and C have an empty note, hence the closing
// "@@", and B a filled one, so both shapes get edited.
const std::string A = "splj@C:\\v\\a.mp4@tpdz@C:\\p\\0.jpg@bznr@@";
const std::string B = "splj@C:\\v\\b.mp4@tpdz@C:\\p\\1.jpg@bznr@Beach@";
const std::string C = "splj@C:\\v\\c.mp4@tpdz@C:\\p\\2.jpg@bznr@@";

std::vector<RecordSpan> spans(const std::string& bytes) { return recordSpans(bytes, latin1Codec()); }

std::vector<std::string> videos(const std::string& bytes) { return parseRecords(bytes, latin1Codec()).videoPaths; }

}  // namespace

TEST(RecordEdit, SpansAreTheRecordsAsReadersFindThem) {
    const std::string file = "junk " + A + "\r\n\r\n" + B + " more\r\nsplj@open";
    const std::vector<RecordSpan> found = spans(file);
    ASSERT_EQ(found.size(), 2u);
    // end is one past the record's closing "@", so end - begin is its length. The first record
    // begins at 5, after "junk ".
    EXPECT_EQ(file.substr(found[0].begin, found[0].end - found[0].begin), A);
    EXPECT_EQ(file.substr(found[1].begin, found[1].end - found[1].begin), B);
    EXPECT_EQ(found[1].videoPath, "C:\\v\\b.mp4");
    EXPECT_EQ(found[1].coverPath, "C:\\p\\1.jpg");
    EXPECT_EQ(found[1].note, "Beach");
    // The s suffix keeps the NUL in the string; a plain "\0" would append nothing.
    EXPECT_TRUE(spans(A + "\0"s + B).size() == 1u) << "only the text before a NUL";
}

TEST(RecordEdit, RemovingARecordKeepsEveryOtherByte) {
    struct Case {
        std::string file;
        int record;  // from 1
        std::string expected;
    } cases[] = {
        {A + "\r\n" + B + "\r\n" + C, 2, A + "\r\n" + C},   // the line end before it goes
        {A + "\r\n" + B + "\r\n" + C, 1, B + "\r\n" + C},   // the first: the one after it
        {A + "\r\n" + B + "\r\n" + C, 3, A + "\r\n" + B},   // the last: the one before it
        {A, 1, ""},                                         // the only one
        {A + "\r\n", 1, ""},
        {A + "\n" + B + "\n" + C, 2, A + "\n" + C},         // line ends of a hand-edited file
        // Text between records stays where it was.
        {A + "\r\n; mine\r\n" + B + "\r\n\r\n" + C, 2, A + "\r\n; mine\r\n\r\n" + C},
        {"; mine\r\n" + A + "\r\n" + B, 1, "; mine\r\n" + B},
        // A record that shares its line goes alone.
        {"junk" + A + "more\r\n" + B, 1, "junkmore\r\n" + B},
        {A + B + "\r\n" + C, 1, B + "\r\n" + C},
        {A + B + "\r\n" + C, 2, A + "\r\n" + C},
        // Bytes from a NUL on are kept.
        {A + "\r\n" + B + "\0tail"s, 2, A + "\0tail"s},
    };
    for (const Case& c : cases) {
        const std::vector<RecordSpan> found = spans(c.file);
        // Stops before the indexing below if fewer records were found than the case names.
        ASSERT_GE(found.size(), static_cast<size_t>(c.record)) << c.file;
        EXPECT_EQ(withoutRecord(c.file, found[static_cast<size_t>(c.record - 1)]), c.expected)
            << "record " << c.record << " of " << c.file;
    }
}

TEST(RecordEdit, ANewNoteReplacesOnlyTheNoteField) {
    struct Case {
        std::string file;
        int record;
        std::string note, expected;
    } cases[] = {
        {A + "\r\n" + B, 1, "Sea", "splj@C:\\v\\a.mp4@tpdz@C:\\p\\0.jpg@bznr@Sea@\r\n" + B},
        {A + "\r\n" + B, 2, "", A + "\r\nsplj@C:\\v\\b.mp4@tpdz@C:\\p\\1.jpg@bznr@@"},
        {A + "\r\n" + B + " tail", 2, "Dunes", A + "\r\nsplj@C:\\v\\b.mp4@tpdz@C:\\p\\1.jpg@bznr@Dunes@ tail"},
        // Capital tags stay as they were.
        {"SPLJ@x@TPDZ@y@BZNR@old@", 1, "new", "SPLJ@x@TPDZ@y@BZNR@new@"},
    };
    for (const Case& c : cases) {
        const std::vector<RecordSpan> found = spans(c.file);
        const std::string changed = withRecordNote(c.file, found[static_cast<size_t>(c.record - 1)], c.note);
        EXPECT_EQ(changed, c.expected) << c.file;
        EXPECT_EQ(parseRecords(changed, latin1Codec()).notes[static_cast<size_t>(c.record - 1)], c.note);
    }
}

TEST(RecordEdit, MovingARecordBeforeAnother) {
    const std::string abc = A + "\r\n" + B + "\r\n" + C;
    struct Case {
        std::string file;
        // before runs from 1 to one past the last record and counts positions as they were before
        // the move, so 4 in a file of three means the end.
        int from, before;
        std::string expected;
        int position;  // where the moved one stands afterwards
    } cases[] = {
        {abc, 3, 1, C + "\r\n" + A + "\r\n" + B, 1},
        {abc, 1, 4, B + "\r\n" + C + "\r\n" + A, 3},  // to the end
        {abc, 1, 3, B + "\r\n" + A + "\r\n" + C, 2},
        {abc, 2, 1, B + "\r\n" + A + "\r\n" + C, 1},
        {abc, 3, 2, A + "\r\n" + C + "\r\n" + B, 2},
        {abc, 2, 4, A + "\r\n" + C + "\r\n" + B, 3},
        // Before itself or before the one after it: nothing changes.
        {abc, 2, 2, abc, 2},
        {abc, 2, 3, abc, 2},
        {abc, 3, 4, abc, 3},
        // Text between records stays in its place among them.
        {"; top\r\n" + A + "\r\n; mid\r\n" + B, 2, 1, "; top\r\n" + B + "\r\n" + A + "\r\n; mid", 1},
        {A + "\r\n" + B + "\r\n\r\n; end", 1, 3, B + "\r\n" + A + "\r\n\r\n; end", 2},
        {A + "\r\n" + B + "\0tail"s, 1, 3, B + "\r\n" + A + "\0tail"s, 2},
    };
    for (const Case& c : cases) {
        const std::vector<RecordSpan> found = spans(c.file);
        const std::string moved = withRecordMoved(c.file, found, c.from, c.before);
        EXPECT_EQ(moved, c.expected) << c.from << " before " << c.before << " in " << c.file;
        // Taking the record out closes its gap, so a move down lands at before - 1 and a move up
        // at before: 1 before 4 gives 3, 3 before 1 gives 1.
        EXPECT_EQ(movedPosition(c.from, c.before), c.position) << c.from << " before " << c.before;
        // The answer worked out from positions alone must agree with whether the bytes really
        // differ.
        EXPECT_EQ(moveChangesOrder(c.from, c.before), moved != c.file) << c.from << " before " << c.before;
        // Every record is still read, once.
        EXPECT_EQ(videos(moved).size(), found.size());
    }
    // Positions outside the library change nothing.
    EXPECT_EQ(withRecordMoved(abc, spans(abc), 0, 1), abc);
    // With three records 4 is the last valid target, so 5 is already outside.
    EXPECT_EQ(withRecordMoved(abc, spans(abc), 1, 5), abc);
}

// The first "@" after bznr@ closes the note, so "a@b" would read back as "a". Tag names without an
// "@" are plain text.
TEST(RecordEdit, ANoteMustReadBackWhole) {
    struct Case {
        std::string note;
        bool fits;
    } cases[] = {
        {"", true}, {"Sea at dusk", true}, {"a@b", false}, {"@", false}, {"line\r\nbreak", false},
        {"cr\r", false}, {"lf\n", false}, {"tpdz bznr", true},
    };
    for (const Case& c : cases) EXPECT_EQ(fitsRecordNote(c.note, latin1Codec()), c.fits) << c.note;
}

TEST(RecordEdit, EveryVideoFollowsAMoveOrARemoval) {
    // Five videos; where each of 1..5 stands afterwards.
    struct Case {
        int from, before;
        // Element i - 1 is the new position of video i. For {2, 4}, video 2 goes to 3, video 3
        // steps up to 2, and 1, 4 and 5 stay.
        std::vector<int> after;
    } moves[] = {
        {1, 6, {5, 1, 2, 3, 4}},
        {5, 1, {2, 3, 4, 5, 1}},
        {2, 4, {1, 3, 2, 4, 5}},
        {4, 2, {1, 3, 4, 2, 5}},
        {3, 3, {1, 2, 3, 4, 5}},
        {3, 4, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : moves) {
        std::vector<int> after;
        for (int i = 1; i <= 5; ++i) after.push_back(indexAfterMove(i, c.from, c.before));
        EXPECT_EQ(after, c.after) << c.from << " before " << c.before;
    }
    std::vector<int> afterRemoval;
    for (int i = 1; i <= 5; ++i) afterRemoval.push_back(indexAfterRemoval(i, 2));
    // 0 marks the removed video itself; those behind it move up by one, and video 1 in front
    // stays.
    EXPECT_EQ(afterRemoval, (std::vector<int>{1, 0, 2, 3, 4}));
}
