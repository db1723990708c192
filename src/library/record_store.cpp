/*
 * Fills the three arrays of globals() from the record file, and searches or extends that file by
 * reading it again from disk. The overloads without a path use the file in the program directory.
 * Adding a record goes through a LibraryChange and does not touch the arrays, so they show the new
 * record only after loadLibrary().
 */
#include "library/record_store.h"

#include "core/record_file.h"
#include "globals/globals.h"
#include "library/library_change.h"
#include "util/ansi_text.h"
#include "util/file_io.h"
#include "util/program_dir.h"
#include "util/trace.h"

#include <new>

std::wstring recordFilePath() { return programDirectoryW() + L"\\" + kRecordFileName; }

int loadLibrary() { return loadLibrary(recordFilePath()); }

int loadLibrary(const std::wstring& recordFile) {
    LibraryRecords records;
    try {
        records = parseRecords(readWholeFile(recordFile), systemAnsiCodec());
    } catch (const std::bad_alloc&) {
        // A file too large for memory reads as an empty library, like an unreadable one.
        traceNote(L"out of memory while loading " + recordFile);
    }
    AppGlobals& g = globals();
    // The arrays are replaced together because loadedVideo() reads them with one shared index.
    // After running out of memory `records` is still empty, so this clears the library loaded
    // before.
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
        LibraryChange change(recordFile);
        return stageAppendedRecord(change, videoPath, coverPath, note) && change.commit();
    } catch (const std::bad_alloc&) {
        traceNote(L"out of memory while adding a record to " + recordFile);
        return false;
    }
}

// Only stages the record: the file changes at change.commit(). Running out of memory is not caught
// here as in appendRecord(), so the caller has to deal with it.
bool stageAppendedRecord(LibraryChange& change, const std::string& videoPath, const std::string& coverPath,
                         const std::string& note) {
    const std::string record = formatRecord(videoPath, coverPath, note);
    return change.editRecords([&](const std::string& current) { return appendedFileBytes(current, record); });
}
