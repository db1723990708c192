#pragma once
// The user's changes of videos already in the library: removing one, giving one a name
// of its own (the record's note), moving one to another place in the order. Each reads
// the record file afresh, changes only the record concerned (core/record_edit.h) and
// replaces the file whole and atomically (library/library_change.h); a failed write
// changes nothing. Video files are never touched.

#include "library/add_video.h"

#include <string>

// A video as the program last loaded it: its position (from 1) and its record's fields.
// The change is made on the record at that position if it still holds these fields,
// else on the first record that does: the file may have been changed meanwhile.
struct ChosenVideo {
    int position = 0;
    std::string videoPath, coverPath, note;
};
// Video `position` of globals() as last loaded.
ChosenVideo loadedVideo(int position);

enum class EditOutcome {
    changed,
    unchanged,  // nothing to change (the same name, the same place)
    gone,       // the record is no longer in the file: nothing was changed
    refused,    // a name the record file cannot hold
    failed,     // the file could not be written (error says why)
};
struct EditResult {
    EditOutcome outcome = EditOutcome::failed;
    unsigned long error = 0;
};

// Removes the record and then its cover file, unless the cover lies outside the
// library's cover folder or another record still names that file (as its cover or its
// video); the cover's thumbnails go with it.
EditResult removeVideo(const LibraryFiles& files, const ChosenVideo& video);

// Makes `name` (text as the user typed it) the record's note, which the tiles and
// MainWindow's title show instead of the file's name; an empty name (or one of spaces
// alone: spaces around a name are dropped) gives the file's name back. A name that the record file cannot hold (core/record_edit.h fitsRecordNote,
// or outside the system's code page) is refused.
EditResult renameVideo(const LibraryFiles& files, const ChosenVideo& video, const std::wstring& name);

// Moves the record before record `before` (from 1; one past the last: to the end).
EditResult moveVideo(const LibraryFiles& files, const ChosenVideo& video, int before);

// The message for a name that was refused.
inline constexpr wchar_t kUnstorableNameMessage[] =
    L"无法使用这个名称：名称中不能有“@”或换行，也不能有当前系统语言无法保存的字符。";
