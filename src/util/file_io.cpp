#include "util/file_io.h"

#include "util/trace.h"
#include "util/unique_handle.h"

#include <windows.h>

#include <atomic>

namespace {

// Removes a file on scope exit unless told to keep it.
class FileRemover {
public:
    explicit FileRemover(std::wstring path) : path_(std::move(path)) {}
    ~FileRemover() {
        if (!kept_) ::DeleteFileW(path_.c_str());
    }
    FileRemover(const FileRemover&) = delete;
    FileRemover& operator=(const FileRemover&) = delete;
    void keep() { kept_ = true; }

private:
    std::wstring path_;
    bool kept_ = false;
};

bool isMissingError(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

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
    return path + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++) + L"-" +
           std::to_wstring(attempt) + L".tmp";
}

// Moves the new file over `path`. Another program that has the old file open for a
// moment (a virus scanner, a backup, an indexer, a reader of ours) keeps it from being
// replaced, whatever it shares: the move is tried again for about a second first.
bool moveIntoPlace(const std::wstring& from, const std::wstring& path) {
    constexpr DWORD kRetryDelaysMs[] = {10, 20, 40, 80, 150, 250, 450};
    for (const DWORD delayMs : kRetryDelaysMs) {
        if (::MoveFileExW(from.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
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
        return {isMissingError(error) ? FileReadStatus::missing : FileReadStatus::unreadable, {}};
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {FileReadStatus::unreadable, {}};

    // Others may keep reading and writing it; we only need one consistent read.
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) {
        return {isMissingError(::GetLastError()) ? FileReadStatus::missing : FileReadStatus::unreadable, {}};
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
        static_cast<unsigned long long>(size.QuadPart) > kMaxFileReadBytes) {
        return {FileReadStatus::unreadable, {}};
    }
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(bytes.size() - filled);
        if (!::ReadFile(file.get(), bytes.data() + filled, want, &got, nullptr))
            return {FileReadStatus::unreadable, {}};
        if (got == 0) break;  // the file shrank while we read: keep what was there
        filled += got;
    }
    bytes.resize(filled);
    return {FileReadStatus::read, std::move(bytes)};
}

std::string readWholeFile(std::wstring_view path) { return readFileContents(path).bytes; }

bool replaceFileAtomically(std::wstring_view pathText, std::string_view bytes) {
    const std::wstring path(pathText);
    UniqueFile file;
    std::wstring tempPath;
    for (unsigned attempt = 0; attempt < 16 && !file; ++attempt) {
        tempPath = siblingTempName(path, attempt);
        file.reset(
            ::CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (!file) {
        traceLastError(L"creating a new file beside " + path);
        return false;
    }
    FileRemover remover(tempPath);

    if (!writeAll(file.get(), bytes) || !::FlushFileBuffers(file.get())) {
        traceLastError(L"writing the new contents of " + path);
        return false;
    }
    file.reset();
    if (!moveIntoPlace(tempPath, path)) {
        traceLastError(L"replacing " + path);
        return false;
    }
    remover.keep();
    return true;
}
