#pragma once
// The library record file: one record per video,
//     splj@<video path>@tpdz@<cover path>@bznr@<note>@
// records separated by "\r\n", no line end after the last, texts as ANSI bytes with
// no escaping. Readers take the bytes up to the first NUL and find the records with
// the regular expression below (case ignored, lazy fields, a record within one line),
// skipping whatever else is there.

#include "core/ansi_codec.h"

#include <string>
#include <string_view>
#include <vector>

// The records of a file as three parallel lists, the way the program keeps them:
// element i of each holds a field of the i-th record.
struct LibraryRecords {
    std::vector<std::string> videoPaths;
    std::vector<std::string> coverPaths;
    std::vector<std::string> notes;
};

inline constexpr std::string_view kRecordPattern = "splj@(.*?)@tpdz@(.*?)@bznr@(.*?)@";

// The part of the file that readers look at: the bytes before the first NUL.
std::string_view recordText(std::string_view fileBytes);

// Every record of the file, in file order. The bytes are taken over (pass an rvalue
// to spare copying a large file).
LibraryRecords parseRecords(std::string fileBytes, const AnsiCodec& codec);

// Whether a record's video path, read whole as parseRecords reads it, equals
// `videoPath` byte for byte.
bool containsVideo(std::string fileBytes, std::string_view videoPath, const AnsiCodec& codec);

// Whether a record holding `path` in a field reads it back whole: read as characters of
// the codec's code page, as the records are, it holds none of the field markers "@tpdz@"
// and "@bznr@" (in any letter case) and no line break.
bool fitsRecordField(std::string_view path, const AnsiCodec& codec);

std::string formatRecord(std::string_view videoPath, std::string_view coverPath, std::string_view note);

// The file after adding `record`: the record alone for an empty file, otherwise the
// records' text, "\r\n" and the record. Every byte already there is kept: bytes from a
// first NUL on follow the new record, which stays readable in front of them.
std::string appendedFileBytes(std::string_view fileBytes, std::string_view record);
