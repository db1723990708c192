#pragma once
// The library's record file on disk (format in core/record_file.h) and the three
// library arrays of the globals that loading fills.
//
// Every operation reads the file afresh. A change never rewrites the file in place: the
// new contents are written beside it and moved over it (library/library_change.h), and
// nothing is written when the existing file cannot be read, so no failure can lose a
// record.

#include <string>

class LibraryChange;

inline constexpr wchar_t kRecordFileName[] = L"chengxupeizhishipinwenjian.peizhi";

// The record file in the program directory.
std::wstring recordFilePath();

// Reads the records into globals().videoPaths, coverPaths and recordNotes (replacing
// them) and returns how many there are; a missing or unreadable file is an empty
// library.
int loadLibrary();
int loadLibrary(const std::wstring& recordFile);

// Whether a record's video path equals `videoPath` byte for byte.
bool isVideoInLibrary(const std::string& videoPath);
bool isVideoInLibrary(const std::wstring& recordFile, const std::string& videoPath);

// Adds one record at the end; false when the file was not written (it is then
// unchanged).
bool appendRecord(const std::string& videoPath, const std::string& coverPath, const std::string& note);
bool appendRecord(const std::wstring& recordFile, const std::string& videoPath, const std::string& coverPath,
                  const std::string& note);

// The same record made part of a change of the library (library/library_change.h), to be
// carried out with what else comes with it; false when it cannot be (the change then
// tells why).
bool stageAppendedRecord(LibraryChange& change, const std::string& videoPath, const std::string& coverPath,
                         const std::string& note);
