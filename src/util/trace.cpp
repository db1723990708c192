#include "util/trace.h"

#include "util/program_dir.h"
#include "util/unique_handle.h"

#include <cstdio>
#include <mutex>

namespace {

struct TraceFile {
    std::mutex lock;
    std::wstring redirectedPath;  // empty: the program folder's file, if the user made it
    unsigned long limitBytes = kTraceFileLimitBytes;
};

// The static is built on the first call, so a trace from another static object's constructor finds
// it ready.
TraceFile& traceFile() {
    static TraceFile file;
    return file;
}

// System messages end in a line break: "Access is denied.\r\n" becomes "Access is denied.", which
// keeps a trace entry on one line.
std::wstring trimmed(std::wstring text) {
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
    return text;
}

// Media Foundation's codes (facility 0xD) have their texts in mferror.dll, not in the
// system's message table.
std::wstring systemText(DWORD code) {
    constexpr DWORD kFlags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS;
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the function stores a pointer to its own buffer through this argument,
    // hence the cast. IGNORE_INSERTS leaves marks such as %1 alone, as no arguments are passed for
    // them.
    DWORD length = ::FormatMessageW(kFlags | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0,
                                    reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // For example 0xC00D36C4: shifted right by 16 and masked with 0x1FFF it gives 0xD.
    if (length == 0 && HRESULT_FACILITY(code) == 0xD) {
        const UniqueModule texts(
            ::LoadLibraryExW(L"mferror.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_SEARCH_SYSTEM32));
        if (texts) {
            length = ::FormatMessageW(kFlags | FORMAT_MESSAGE_FROM_HMODULE, texts.get(), code, 0,
                                      reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
        }
    }
    if (length == 0 || !buffer) return L"(no system text)";
    // Copied before LocalFree, since the buffer is the caller's to free.
    std::wstring text(buffer, length);
    ::LocalFree(buffer);
    return trimmed(std::move(text));
}

std::wstring failureText(std::wstring_view operation, DWORD code) {
    wchar_t hex[16]{};
    std::swprintf(hex, std::size(hex), L"0x%08lX", static_cast<unsigned long>(code));
    return std::wstring(operation) + L" failed: " + hex + L" " + systemText(code);
}

std::string utf8(std::wstring_view text) {
    // The first call only measures. The length is passed explicitly, so no terminating null is
    // counted, and empty text gives 0 and an empty string.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                              nullptr);
    }
    return bytes;
}

std::wstring stampedLine(std::wstring_view text) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    wchar_t stamp[64]{};
    std::swprintf(stamp, std::size(stamp), L"%04u-%02u-%02u %02u:%02u:%02u.%03u [%lu] ", now.wYear, now.wMonth,
                  now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds,
                  static_cast<unsigned long>(::GetCurrentProcessId()));
    return stamp + std::wstring(text) + L"\r\n";
}

// A file that is missing or cannot be queried counts as 0 bytes, so it is never moved aside on
// account of its size alone.
unsigned long long fileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

void appendToFile(const std::wstring& line) {
    TraceFile& file = traceFile();
    // Held to the end, so that two threads cannot both find the file full and move it twice.
    std::lock_guard<std::mutex> guard(file.lock);
    const bool redirected = !file.redirectedPath.empty();
    const std::wstring path = redirected ? file.redirectedPath : programDirectoryW() + L"\\" + kTraceFileName;
    // Without the user's file there is no file trace: the program never litters its
    // folder on its own.
    if (!redirected && ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return;

    const std::string bytes = utf8(line);
    // With a limit of 100, 90 bytes and a line of 10 stay together; a line of 11 moves the file
    // first.
    if (fileSize(path) + bytes.size() > file.limitBytes) {
        ::MoveFileExW(path.c_str(), (path + L".old").c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    // Append access puts each write at the end even when another process writes too. OPEN_ALWAYS
    // creates the file anew after a move.
    UniqueFile out(::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Not traced: writeLine from here would lock the same mutex again.
    if (!out) return;
    DWORD written = 0;
    ::WriteFile(out.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void writeLine(std::wstring_view text) {
    const std::wstring line = stampedLine(text);
    ::OutputDebugStringW((L"ZephyrDesk: " + std::wstring(text) + L"\n").c_str());
    appendToFile(line);
}

}  // namespace

std::wstring traceFailureText(std::wstring_view operation, HRESULT result) {
    return failureText(operation, static_cast<DWORD>(result));
}

void traceFailure(std::wstring_view operation, HRESULT result) { writeLine(traceFailureText(operation, result)); }

void traceWin32Failure(std::wstring_view operation, DWORD error) { writeLine(failureText(operation, error)); }

void traceLastError(std::wstring_view operation) {
    // Read before anything else, because the calls that build the line may replace it.
    const DWORD error = ::GetLastError();
    traceWin32Failure(operation, error);
}

void traceNote(std::wstring_view text) { writeLine(text); }

void TracedChoice::trace(int choice, std::wstring_view line) {
    if (last_.exchange(choice) != choice) writeLine(line);
}

void redirectTraceFile(const std::wstring& path, unsigned long limitBytes) {
    TraceFile& file = traceFile();
    std::lock_guard<std::mutex> guard(file.lock);
    file.redirectedPath = path;
    file.limitBytes = limitBytes;
}
