#pragma once
// Whole-file reading and crash-safe whole-file replacing.

#include <functional>
#include <string>
#include <string_view>

// Paths are views so that any wide text will do; they are copied once to end in NUL.

enum class FileReadStatus {
    read,        // the bytes are the whole file
    missing,     // nothing at that path (or its folder does not exist)
    unreadable,  // something is there but could not be read whole: locked, access
                 // denied, a directory, larger than kMaxFileReadBytes
};

struct FileContents {
    FileReadStatus status = FileReadStatus::missing;
    std::string bytes;        // empty unless status is read
    unsigned long error = 0;  // the Windows error when unreadable (ERROR_... of winerror.h)
};

// Files larger than this are treated as unreadable: the program's files are small
// (a record file of 64 MB would list over half a million videos), and this keeps a
// bad one from exhausting the 32-bit address space.
inline constexpr unsigned long long kMaxFileReadBytes = 64ull * 1024 * 1024;

FileContents readFileContents(std::wstring_view path);

// The whole file, or no bytes when it is missing or cannot be read.
std::string readWholeFile(std::wstring_view path);

// New contents for the file at `path`, written and flushed under a temporary name beside
// it (core/temp_file_name.h) but not yet in place: commit() moves them over the file in
// one step (tried again for about a second while another program holds the old file
// open), so that a failure or a crash at any point leaves the old file whole. Contents
// not committed are removed when the object goes. Several staged files committed one
// after the other make a change of several files that can be completed or undone.
class StagedFile {
public:
    StagedFile(std::wstring_view path, std::string_view bytes);
    ~StagedFile();
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // 0 once written (and after a commit that succeeded), else the Windows error of the
    // step that failed; a failed stage or commit is traced.
    unsigned long error() const { return error_; }
    bool staged() const { return error_ == 0 && !tempPath_.empty(); }
    const std::wstring& path() const { return path_; }

    // Moves the contents into place; the Windows error (0: done), the new contents
    // then removed. Only once.
    unsigned long commit();

private:
    std::wstring path_, tempPath_;
    unsigned long error_ = 0;
};

// Stages and commits at once: the file at `path` gets exactly `bytes`, created if
// needed, or keeps its old contents; the Windows error, 0 when done.
unsigned long replaceFile(std::wstring_view path, std::string_view bytes);
bool replaceFileAtomically(std::wstring_view path, std::string_view bytes);

// The temporary files of these writes that a crash left in `folder`: each one (not this
// process's) whose target `isOwnFile` accepts, a file name of the program's own, is
// handed to `handle`, which removes it or moves it into place. One that another running
// writer still holds open cannot be removed or moved. Names of any other form are never
// handed over.
void sweepLeftoverTempFiles(const std::wstring& folder,
                            const std::function<bool(const std::wstring& targetName)>& isOwnFile,
                            const std::function<void(const std::wstring& tempPath, const std::wstring& targetPath)>& handle);

// The path in the form that Windows opens whatever its length: a full path of
// MAX_PATH characters or more as "\\?\C:\..." or "\\?\UNC\server\share\...",
// normalised first (that form takes no "." or ".." and no "/"); shorter ones and others
// as they are.
std::wstring extendedLengthPath(std::wstring_view path);

// Whether a file or folder is at the path, of any length.
bool pathExists(std::wstring_view path);

// Removes the file; false (and a trace line) when it is there and cannot be removed.
bool removeFile(const std::wstring& path);
