#include "library/library_edit.h"

#include "core/record_edit.h"
#include "core/record_file.h"
#include "globals/globals.h"
#include "library/display_name.h"
#include "library/library_change.h"
#include "library/thumbnail_cache.h"
#include "util/ansi_text.h"
#include "util/trace.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// The record the user means among the file's records, or nothing.
std::optional<size_t> findRecord(const std::vector<RecordSpan>& records, const ChosenVideo& video) {
    const auto same = [&](const RecordSpan& r) {
        return r.videoPath == video.videoPath && r.coverPath == video.coverPath && r.note == video.note;
    };
    const auto at = static_cast<size_t>(video.position - 1);
    if (video.position >= 1 && at < records.size() && same(records[at])) return at;
    const auto found = std::find_if(records.begin(), records.end(), same);
    if (found == records.end()) return std::nullopt;
    return static_cast<size_t>(found - records.begin());
}

// One edit of the record: `edit` makes the file's new bytes from its current ones and the
// record's place, or nothing to leave it as it is; `before` runs on the records ahead of
// the commit (to stage what else goes).
EditResult editRecord(const LibraryFiles& files, const ChosenVideo& video,
                      const std::function<std::optional<std::string>(const std::string& bytes,
                                                                     const std::vector<RecordSpan>& records,
                                                                     size_t at)>& edit,
                      const std::function<void(LibraryChange&, const std::string& newBytes)>& before = {}) {
    LibraryChange change(files.recordFile);
    bool gone = false, unchanged = false;
    std::string written;
    const bool staged = change.editRecords([&](const std::string& bytes) {
        const std::vector<RecordSpan> records = recordSpans(bytes, systemAnsiCodec());
        const std::optional<size_t> at = findRecord(records, video);
        std::optional<std::string> changed = at ? edit(bytes, records, *at) : std::nullopt;
        gone = !at;
        unchanged = at && !changed;
        written = changed ? std::move(*changed) : bytes;
        return written;
    });
    if (!staged) return {EditOutcome::failed, change.error()};
    if (gone) return {EditOutcome::gone};
    if (unchanged) return {EditOutcome::unchanged};
    if (before) before(change, written);
    if (!change.commit()) return {EditOutcome::failed, change.error()};
    return {EditOutcome::changed};
}

std::wstring lowerCase(std::wstring text) {
    if (!text.empty()) ::CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

std::wstring folderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Whether the cover may go with its record: it lies in the library's cover folder and no
// record left names the same file, as its cover or as its video.
bool coverMayGo(const std::wstring& cover, const std::string& coverFolder, const std::string& recordsLeft) {
    const std::wstring lower = lowerCase(cover);
    if (lowerCase(folderOf(cover)) != lowerCase(widenAnsi(coverFolder))) return false;
    const LibraryRecords left = parseRecords(recordsLeft, systemAnsiCodec());
    const auto names = [&](const std::vector<std::string>& paths) {
        return std::any_of(paths.begin(), paths.end(), [&](const std::string& p) { return lowerCase(widenAnsi(p)) == lower; });
    };
    return !names(left.coverPaths) && !names(left.videoPaths);
}

}  // namespace

ChosenVideo loadedVideo(int position) {
    const AppGlobals& g = globals();
    const auto i = static_cast<size_t>(position - 1);
    if (position < 1 || i >= g.videoPaths.size()) return {};
    return {position, g.videoPaths[i], g.coverPaths[i], g.recordNotes[i]};
}

EditResult removeVideo(const LibraryFiles& files, const ChosenVideo& video) {
    const std::wstring cover = widenAnsi(video.coverPath);
    bool coverGoes = false;
    const EditResult result = editRecord(
        files, video,
        [](const std::string& bytes, const std::vector<RecordSpan>& records, size_t at) {
            return std::optional<std::string>(withoutRecord(bytes, records[at]));
        },
        [&](LibraryChange& change, const std::string& left) {
            // Never the video itself, also when a hand-made record named it as the cover.
            coverGoes = !video.coverPath.empty() && lowerCase(cover) != lowerCase(widenAnsi(video.videoPath)) &&
                        coverMayGo(cover, files.coverFolder, left);
            if (coverGoes) change.removeFileAfter(cover);
        });
    if (result.outcome == EditOutcome::changed && coverGoes) removeCoverThumbnails(cover);
    if (result.outcome == EditOutcome::changed) traceNote(L"removed from the library: " + widenAnsi(video.videoPath));
    return result;
}

EditResult renameVideo(const LibraryFiles& files, const ChosenVideo& video, const std::wstring& name) {
    // Spaces around the name are no part of it; a name of spaces alone is no name.
    const size_t first = name.find_first_not_of(L" \t\u3000");
    const std::wstring trimmed =
        first == std::wstring::npos ? std::wstring() : name.substr(first, name.find_last_not_of(L" \t\u3000") - first + 1);
    const std::optional<std::string> note = narrowToAnsiExactly(trimmed);
    if (!note || !fitsRecordNote(*note, systemAnsiCodec())) return {EditOutcome::refused};
    // The caption as it stood, the file's own name included, is no new name.
    if (*note == video.note || (video.note.empty() && *note == displayNameOf(video.videoPath))) {
        return {EditOutcome::unchanged};
    }
    return editRecord(files, video, [&](const std::string& bytes, const std::vector<RecordSpan>& records, size_t at) {
        return std::optional<std::string>(withRecordNote(bytes, records[at], *note));
    });
}

EditResult moveVideo(const LibraryFiles& files, const ChosenVideo& video, int before) {
    return editRecord(files, video,
                      [&](const std::string& bytes, const std::vector<RecordSpan>& records,
                          size_t at) -> std::optional<std::string> {
                          const int from = static_cast<int>(at) + 1;
                          const int target = std::clamp(before, 1, static_cast<int>(records.size()) + 1);
                          if (!moveChangesOrder(from, target)) return std::nullopt;
                          return withRecordMoved(bytes, records, from, target);
                      });
}
