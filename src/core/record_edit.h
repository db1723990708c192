#pragma once
// Changing single records of the library's record file (core/record_file.h) as bytes:
// removing one, giving one another note, moving one before another. Every byte that is
// not part of the record changed stays as it was, text between records included, so a
// file kept by hand keeps what its owner wrote.

#include "core/ansi_codec.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One record as readers find it: its bytes [begin, end) in the file and its fields.
struct RecordSpan {
    std::size_t begin = 0, end = 0;
    std::string videoPath, coverPath, note;
};

// Every record of the file, in file order (the order of parseRecords).
std::vector<RecordSpan> recordSpans(std::string fileBytes, const AnsiCodec& codec);

// The file without the record. A record alone on its line goes with one line end (the
// one before it, or for the first line the one after it), so no empty line is left;
// one that shares its line with other text goes alone.
std::string withoutRecord(std::string_view fileBytes, const RecordSpan& record);

// The file with the record's note replaced by `note` (which fitsRecordNote).
std::string withRecordNote(std::string_view fileBytes, const RecordSpan& record, std::string_view note);

// The file with record `from` (from 1) taken out as withoutRecord does and put before
// record `before` (from 1; one past the last puts it at the end), followed by "\r\n"
// (at the end: after "\r\n"). The file as it is when the move changes no order.
std::string withRecordMoved(std::string_view fileBytes, const std::vector<RecordSpan>& records, int from, int before);

// Where record `from` stands after moving it before `before` (both from 1, `before` up
// to count + 1): the order of the others is kept.
int movedPosition(int from, int before);
// Whether that move changes the order.
bool moveChangesOrder(int from, int before);
// Where video `index` stands after that move, and after video `removed` was removed (0
// for the one removed).
int indexAfterMove(int index, int from, int before);
int indexAfterRemoval(int index, int removed);

// Whether a note reads back whole from a record: read as characters of the codec's code
// page it holds no "@" (which ends the note) and no line break.
bool fitsRecordNote(std::string_view note, const AnsiCodec& codec);
