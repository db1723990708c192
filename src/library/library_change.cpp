/*
 * Collects new record bytes, new files and removals, and changes the library only in commit(). An
 * error from staging, or one set through fail(), stays in error_ and makes commit() refuse before
 * it moves a file. undo() works from oldRecords_, the contents editRecords() read before the edit.
 * The remaining functions word an error code for the user and, at start-up, sort temporary files
 * into covers to complete and leftovers to remove.
 */
#include "library/library_change.h"

#include "core/record_file.h"
#include "library/add_video.h"
#include "util/ansi_text.h"
#include "util/trace.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

LibraryChange::LibraryChange(std::wstring recordFile) : recordFile_(std::move(recordFile)) {}

bool LibraryChange::editRecords(const std::function<std::string(const std::string& current)>& edit) {
    FileContents current = readFileContents(recordFile_);
    // A file that is there but cannot be read is never replaced: its records would be lost.
    if (current.status == FileReadStatus::unreadable) {
        traceNote(L"the record file " + recordFile_ + L" cannot be read: it is left as it is");
        // A zero would count as no failure and let commit() go ahead with the other files, so an
        // unreadable file without a code is given one.
        error_ = current.error ? current.error : ERROR_READ_FAULT;
        return false;
    }
    StagedFile staged(recordFile_, edit(current.bytes));
    if (!staged.staged()) {
        error_ = staged.error();
        return false;
    }
    // Set only once staging has worked and together with records_, because undo() reads
    // oldRecords_ whenever records_ is there. Each call starts from the file on disk, so a second
    // call replaces the first edit and does not build on it.
    oldRecords_ = std::move(current);
    records_.emplace(std::move(staged));
    return true;
}

bool LibraryChange::addFile(const std::wstring& path, std::string_view bytes) {
    StagedFile staged(path, bytes);
    if (!staged.staged()) {
        error_ = staged.error();
        return false;
    }
    files_.push_back(std::move(staged));
    return true;
}

void LibraryChange::removeFileAfter(std::wstring path) { removals_.push_back(std::move(path)); }

bool LibraryChange::commit() {
    if (error_) return false;
    if (records_) {
        if (const unsigned long error = records_->commit()) {
            error_ = error;
            return false;
        }
    }
    for (size_t i = 0; i < files_.size(); ++i) {
        if (const unsigned long error = files_[i].commit()) {
            error_ = error;
            // The file at i did not get into place, so i counts those that did: a failure at
            // files_[2] takes back files_[0] and files_[1].
            undo(i);
            return false;
        }
    }
    // undo() could not bring a removed file back, so removals wait until no later step can fail
    // the change.
    for (const std::wstring& path : removals_) removeFile(path);
    return true;
}

void LibraryChange::undo(size_t committedFiles) {
    for (size_t i = 0; i < committedFiles; ++i) removeFile(files_[i].path());
    if (!records_) return;
    // A record file that was missing before is removed again, not left behind empty.
    const bool restored = oldRecords_->status == FileReadStatus::missing ? removeFile(recordFile_)
                                                                          : replaceFile(recordFile_, oldRecords_->bytes) == 0;
    if (!restored) traceNote(L"the record file " + recordFile_ + L" could not be given its old contents back");
}

namespace {

std::wstring systemErrorText(unsigned long error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // System messages end in a line break, which has to go before the error code is put after the
    // text.
    std::wstring result = length && text ? std::wstring(text, length) : std::wstring();
    ::LocalFree(text);
    while (!result.empty() && std::iswspace(result.back())) result.pop_back();
    return result;
}

std::wstring reasonFor(unsigned long error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return L"磁盘空间不足。";
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return L"程序所在的文件夹不允许写入。";
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return L"视频库的文件正被其他程序占用。";
        case ERROR_ALREADY_EXISTS:  // creating the cover folder where a file has its name
            return L"封面文件夹 Shipintupinmulu 的名字已被一个文件占用。";
        default:
            break;
    }
    std::wstring reason = systemErrorText(error);
    if (!reason.empty()) reason += L' ';
    reason += L"（错误代码 ";
    reason += std::to_wstring(error);
    reason += L"）";
    return reason;
}

// Takes one or more digits followed by exactly ".jpg": "12.jpg" passes, while ".jpg" (dot at 0),
// "a1.jpg" and "1.2.jpg" (the rest is ".2.jpg") do not.
bool isCoverName(const std::wstring& name) {
    const size_t dot = name.find(L'.');
    return dot > 0 && dot != std::wstring::npos && name.substr(dot) == L".jpg" &&
           std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(dot), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

}  // namespace

std::wstring libraryChangeFailedMessage(unsigned long error) { return kLibraryChangeFailedMessage + reasonFor(error); }

void cleanUpLibraryLeftovers(const std::wstring& recordFile, const std::string& coverFolder) {
    const auto remove = [](const std::wstring& tempPath, const std::wstring&) {
        if (removeFile(tempPath)) traceNote(L"removed what an earlier run left: " + tempPath);
    };
    const std::wstring folder = recordFile.substr(0, recordFile.find_last_of(L'\\'));
    const std::wstring recordName = recordFile.substr(recordFile.find_last_of(L'\\') + 1);
    sweepLeftoverTempFiles(folder, [&](const std::wstring& name) { return name == recordName; }, remove);

    // A cover is staged before its record is written and moved into place after: one
    // whose record was written was a move away from done.
    std::optional<LibraryRecords> records;
    sweepLeftoverTempFiles(widenAnsi(coverFolder), isCoverName, [&](const std::wstring& tempPath, const std::wstring& target) {
        // Read at the first leftover cover only: a start without one parses nothing, and several
        // share one reading.
        if (!records) records = parseRecords(readWholeFile(recordFile), systemAnsiCodec());
        const std::string cover = narrowToAnsi(target);
        const bool named = std::find(records->coverPaths.begin(), records->coverPaths.end(), cover) != records->coverPaths.end();
        // The move has no replace flag, so a cover already at the target is kept. The temporary
        // file is then removed below, as it is when the move fails.
        if (named && ::GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES &&
            ::MoveFileExW(tempPath.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
            traceNote(L"completed the cover an earlier run left: " + target);
            return;
        }
        remove(tempPath, target);
    });
}
