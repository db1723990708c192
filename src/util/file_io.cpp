/*
 * Reads whole files into memory and replaces them through a temporary sibling, so that the target
 * holds either its old bytes or the complete new ones. A StagedFile writes and flushes the sibling
 * in its constructor, and commit() then renames it over the target. Its tempPath_ is the mark of
 * ownership: while it is not empty, the object must still move or delete that file. Siblings that
 * outlived their process are found again by the form of their names in sweepLeftoverTempFiles.
 * Failures travel as Windows error codes, picked up right after the failing call, before tracing
 * or cleanup can overwrite them.
 */
#include "util/file_io.h"

#include "core/temp_file_name.h"
#include "util/trace.h"
#include "util/unique_handle.h"

#include <windows.h>

#include <atomic>

namespace {

bool isMissingError(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// WriteFile takes a 32-bit count, so larger contents go out in pieces of at most 1 GiB. A short
// write just advances the view; a write of zero bytes counts as failure, since the loop would
// otherwise never end.
bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// A name beside `path` that no other writer uses: the process id and a counter.
std::wstring siblingTempName(const std::wstring& path, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    return tempFileName(path, ::GetCurrentProcessId(), counter++, attempt);
}

// Moves the new file over `path`. Another program that has the old file open for a
// moment (a virus scanner, a backup, an indexer, a reader of ours) keeps it from being
// replaced, whatever it shares: the move is tried again for about a second first.
bool moveIntoPlace(const std::wstring& from, const std::wstring& path) {
    // The waits add up to 1000 ms and, with the try after the loop, make eight attempts.
    constexpr DWORD kRetryDelaysMs[] = {10, 20, 40, 80, 150, 250, 450};
    for (const DWORD delayMs : kRetryDelaysMs) {
        if (::MoveFileExW(from.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        // Only errors that another program's open handle can cause are worth waiting for; any
        // other ends the attempts at once, its code left for commit() to read.
        const DWORD error = ::GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) {
            return false;
        }
        ::Sleep(delayMs);
    }
    return ::MoveFileExW(from.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

FileContents readFileContents(std::wstring_view pathText) {
    const std::wstring path(pathText);
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (isMissingError(error)) return {FileReadStatus::missing, {}};
        return {FileReadStatus::unreadable, {}, error};
    }
    // Caught here because CreateFileW would refuse a directory with a mere access-denied error.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {FileReadStatus::unreadable, {}, ERROR_DIRECTORY};

    // Others may keep reading and writing it; we only need one consistent read.
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) {
        // The file can vanish between the attribute check and the open, so missing is told apart
        // from unreadable once more.
        const DWORD error = ::GetLastError();
        if (isMissingError(error)) return {FileReadStatus::missing, {}};
        return {FileReadStatus::unreadable, {}, error};
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) return {FileReadStatus::unreadable, {}, ::GetLastError()};
    // This cap also keeps the casts to size_t and DWORD below from losing bits.
    if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > kMaxFileReadBytes) {
        return {FileReadStatus::unreadable, {}, ERROR_FILE_TOO_LARGE};
    }
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    // ReadFile may deliver less than asked, so reading goes on until the size measured above is
    // reached; bytes appended after that measurement are not read.
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(bytes.size() - filled);
        if (!::ReadFile(file.get(), bytes.data() + filled, want, &got, nullptr))
            return {FileReadStatus::unreadable, {}, ::GetLastError()};
        if (got == 0) break;  // the file shrank while we read: keep what was there
        filled += got;
    }
    bytes.resize(filled);
    return {FileReadStatus::read, std::move(bytes), 0};
}

std::string readWholeFile(std::wstring_view path) { return readFileContents(path).bytes; }

StagedFile::StagedFile(std::wstring_view pathText, std::string_view bytes) : path_(pathText) {
    UniqueFile file;
    // CREATE_NEW never opens an existing file, so a leftover of the same name is not overwritten.
    // Only that collision is worth another name; a missing folder or denied access would fail the
    // same way 16 times.
    for (unsigned attempt = 0; attempt < 16 && !file; ++attempt) {
        tempPath_ = siblingTempName(path_, attempt);
        file.reset(
            ::CreateFileW(tempPath_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (!file) {
        error_ = ::GetLastError();
        tempPath_.clear();
        traceLastError(L"creating a new file beside " + path_);
        return;
    }
    // The flush must come before the rename: otherwise a power loss could leave the new name on
    // disk with contents that never got there.
    if (!writeAll(file.get(), bytes) || !::FlushFileBuffers(file.get())) {
        error_ = ::GetLastError();
        traceLastError(L"writing the new contents of " + path_);
        // Closed first: the file is open without sharing, and could not be removed.
        file.reset();
        removeFile(tempPath_);
        tempPath_.clear();
    }
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : path_(std::move(other.path_)), tempPath_(std::move(other.tempPath_)), error_(other.error_) {
    // A moved-from string need not be empty; if it kept its text, the destructor of `other` would
    // delete the file that this object now owns.
    other.tempPath_.clear();
}

StagedFile::~StagedFile() {
    if (!tempPath_.empty()) removeFile(tempPath_);
}

unsigned long StagedFile::commit() {
    // A failed staging returns its own error again. After a successful commit error_ is 0 and
    // nothing is staged, so a second call gets ERROR_INVALID_FUNCTION rather than a false 0.
    if (!staged()) return error_ ? error_ : ERROR_INVALID_FUNCTION;
    if (!moveIntoPlace(tempPath_, path_)) {
        error_ = ::GetLastError();
        traceLastError(L"replacing " + path_);
        removeFile(tempPath_);
        tempPath_.clear();
        return error_;
    }
    tempPath_.clear();
    return 0;
}

unsigned long replaceFile(std::wstring_view path, std::string_view bytes) {
    StagedFile staged(path, bytes);
    return staged.staged() ? staged.commit() : staged.error();
}

bool replaceFileAtomically(std::wstring_view path, std::string_view bytes) { return replaceFile(path, bytes) == 0; }

// A file that is already gone counts as removed, so cleanup can be repeated.
bool removeFile(const std::wstring& path) {
    if (::DeleteFileW(path.c_str()) || isMissingError(::GetLastError())) return true;
    traceLastError(L"removing " + path);
    return false;
}

void sweepLeftoverTempFiles(const std::wstring& folder, const std::function<bool(const std::wstring&)>& isOwnFile,
                            const std::function<void(const std::wstring&, const std::wstring&)>& handle) {
    WIN32_FIND_DATAW entry{};
    UniqueFindHandle search(::FindFirstFileW((folder + L"\\*.tmp").c_str(), &entry));
    if (!search) return;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::optional<TempFileName> name = parseTempFileName(entry.cFileName);
        // This process's own temporary files are passed over because a live StagedFile may still
        // be about to commit them.
        if (!name || name->processId == ::GetCurrentProcessId() || !isOwnFile(name->target)) continue;
        handle(folder + L"\\" + entry.cFileName, folder + L"\\" + name->target);
    } while (::FindNextFileW(search.get(), &entry));
}

std::wstring extendedLengthPath(std::wstring_view pathText) {
    std::wstring path(pathText);
    // MAX_PATH (260) counts the terminating NUL, so 259 characters still fit as they are. Relative
    // paths, whatever their length, are returned unchanged by the check below.
    if (path.size() < MAX_PATH || path.rfind(L"\\\\?\\", 0) == 0) return path;
    const bool unc = path.rfind(L"\\\\", 0) == 0;
    const bool drive = path.size() > 2 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    if (!unc && !drive) return path;
    std::wstring full(path.size() + 1, L'\0');
    DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    // When the buffer is too small GetFullPathNameW returns the size needed, NUL included; on
    // success it returns the length without the NUL, which is below the buffer's size.
    if (length >= full.size()) {
        full.resize(length);
        length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    if (length == 0 || length >= full.size()) return path;
    full.resize(length);
    const bool server = full.rfind(L"\\\\", 0) == 0;
    std::wstring extended(server ? L"\\\\?\\UNC" : L"\\\\?\\");
    // For a server path one of the two leading backslashes is dropped: \\server\share\a becomes
    // \\?\UNC\server\share\a, while C:\dir\a becomes \\?\C:\dir\a.
    extended.append(full, server ? 1 : 0, std::wstring::npos);
    return extended;
}

bool pathExists(std::wstring_view path) {
    return ::GetFileAttributesW(extendedLengthPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}
