#pragma once
// A change of the library's files carried out whole or not at all. The record file's new
// contents and the new files that come with them (a cover) are first written beside
// their places; then the record file is replaced, then each new file moved into place,
// and last the files that the records no longer name are removed.
// If one of those moves fails, the record file gets its old contents back and the files
// already moved are removed again. A crash leaves at most temporary files, which the
// next start clears away (cleanUpLibraryLeftovers): a new cover whose record was
// written by then is moved into place, any other is removed.

#include "util/file_io.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class LibraryChange {
public:
    explicit LibraryChange(std::wstring recordFile);

    // The record file's new contents, made from its current bytes (empty when it is
    // missing). False, and nothing staged, when it cannot be read or the new contents
    // cannot be written beside it.
    bool editRecords(const std::function<std::string(const std::string& current)>& edit);
    // A new file that comes into place with the records.
    bool addFile(const std::wstring& path, std::string_view bytes);
    // A file that goes once the records are in place (a cover no record names any more).
    // One that cannot be removed stays (the trace says so): the records no longer need it.
    void removeFileAfter(std::wstring path);
    // Carries the change out. False when nothing was changed.
    bool commit();

    // The Windows error (ERROR_... of winerror.h) of the step that failed, 0 if none.
    unsigned long error() const { return error_; }
    void fail(unsigned long error) { error_ = error; }

private:
    void undo(size_t committedFiles);

    std::wstring recordFile_;
    std::optional<FileContents> oldRecords_;
    std::optional<StagedFile> records_;
    std::vector<StagedFile> files_;
    std::vector<std::wstring> removals_;
    unsigned long error_ = 0;
};

// What the user is told when a change of the library failed: kLibraryChangeFailedMessage
// and the reason.
std::wstring libraryChangeFailedMessage(unsigned long error);

// At start-up: the temporary files that a crash left of the record file and of covers.
void cleanUpLibraryLeftovers(const std::wstring& recordFile, const std::string& coverFolder);
