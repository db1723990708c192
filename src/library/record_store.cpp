/*
 * Connects the record file's bytes on disk with the parsing and formatting functions and with the
 * global library arrays. The overloads without a file path forward to those that take one. Running
 * out of memory is caught in each operation, noted in the trace and turned into an ordinary
 * result.
 */
#include "library/record_store.h"

#include "core/record_file.h"
#include "globals/globals.h"
#include "util/ansi_text.h"
#include "util/file_io.h"
#include "util/program_dir.h"
#include "util/trace.h"

#include <new>

std::wstring recordFilePath() { return programDirectoryW() + L"\\" + kRecordFileName; }

int loadLibrary() { return loadLibrary(recordFilePath()); }

int loadLibrary(const std::wstring& recordFile) {
    // Parsed into a local first: if memory runs out it is still empty, and the moves below then
    // clear the old library instead of leaving it half replaced.
    LibraryRecords records;
    try {
        records = parseRecords(readWholeFile(recordFile), systemAnsiCodec());
    } catch (const std::bad_alloc&) {
        // A file too large for memory reads as an empty library, like an unreadable one.
        traceNote(L"out of memory while loading " + recordFile);
    }
    AppGlobals& g = globals();
    g.videoPaths = std::move(records.videoPaths);
    g.coverPaths = std::move(records.coverPaths);
    g.recordNotes = std::move(records.notes);
    return static_cast<int>(g.videoPaths.size());
}

bool isVideoInLibrary(const std::string& videoPath) { return isVideoInLibrary(recordFilePath(), videoPath); }

bool isVideoInLibrary(const std::wstring& recordFile, const std::string& videoPath) {
    try {
        return containsVideo(readWholeFile(recordFile), videoPath, systemAnsiCodec());
    } catch (const std::bad_alloc&) {
        // The caller gets the same false as for a video that is not listed; only the trace tells
        // the two apart.
        traceNote(L"out of memory while searching " + recordFile);
        return false;
    }
}

bool appendRecord(const std::string& videoPath, const std::string& coverPath, const std::string& note) {
    return appendRecord(recordFilePath(), videoPath, coverPath, note);
}

bool appendRecord(const std::wstring& recordFile, const std::string& videoPath, const std::string& coverPath,
                  const std::string& note) {
    try {
        const FileContents existing = readFileContents(recordFile);
        // A file that is there but could not be read is never replaced: its records
        // would be lost.
        if (existing.status == FileReadStatus::unreadable) {
            traceNote(L"the record file " + recordFile + L" cannot be read: the new record was not added");
            return false;
        }
        // The record is formatted and joined to the old bytes in memory before the replacement
        // starts, so running out of memory there leaves the file untouched.
        const std::string record = formatRecord(videoPath, coverPath, note);
        return replaceFileAtomically(recordFile, appendedFileBytes(existing.bytes, record));
    } catch (const std::bad_alloc&) {
        traceNote(L"out of memory while adding a record to " + recordFile);
        return false;
    }
}
