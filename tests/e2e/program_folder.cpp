/*
 * Builds a folder of its own for each test, fills it with the program and its input files, and
 * starts the program there. The constructor copies the executable; the library and the trace file
 * have to be written before the start if the program is to find them from the beginning. Paths are
 * kept as wide text and turned into ANSI bytes only for the record file.
 */
#include "e2e/program_folder.h"

#include "support/folder_tree.h"
#include "util/file_io.h"
#include "util/trace.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr DWORD kStartTimeoutMs = 30000;

std::wstring absolutePath(const std::wstring& path) {
    wchar_t full[MAX_PATH * 2]{};
    ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(std::size(full)), full, nullptr);
    return full;
}

std::wstring temporaryDirectory() {
    wchar_t temp[MAX_PATH + 1]{};
    ::GetTempPathW(MAX_PATH + 1, temp);
    std::wstring folder = temp;
    // GetTempPathW ends its result with a backslash, and the constructor adds its own before the
    // folder name.
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return folder;
}

}  // namespace

ProgramFolder::ProgramFolder() : ProgramFolder(temporaryDirectory()) {}

ProgramFolder::ProgramFolder(const std::wstring& base) {
    // A space in the folder name makes the quoting of the autostart value matter.
    path_ = base + L"\\zephyr test " + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(::GetTickCount64());
    ::CreateDirectoryW(path_.c_str(), nullptr);
    ::CopyFileW(absolutePath(ZEPHYR_EXE_PATH_W).c_str(), executable().c_str(), FALSE);
}

// Windows does not delete the file of a running program, so the program has to end first; a
// ChildProcess declared after the folder is destroyed before it.
ProgramFolder::~ProgramFolder() { removeFolderTree(path_); }

void ProgramFolder::addWatchdog() const {
    ::CopyFileW(absolutePath(ZEPHYR_WATCHDOG_EXE_PATH_W).c_str(), watchdog().c_str(), FALSE);
}

std::string ansiText(const std::wstring& text) {
    // With -1 the count includes the terminator: "abc" gives n = 4 and a string of 3, whose own
    // terminator takes the fourth byte.
    const int n = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(n > 0 ? n - 1 : 0, '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, bytes.data(), n, nullptr, nullptr);
    return bytes;
}

std::string ProgramFolder::ansiPath() const { return ansiText(path_); }

void ProgramFolder::keepTrace() const { writeFile(kTraceFileName, ""); }

std::string ProgramFolder::trace() const { return readWholeFile(file(kTraceFileName)); }

void ProgramFolder::printTraceIfFailed() const {
    if (testing::Test::HasFailure()) std::printf("trace:\n%s\n", trace().c_str());
}

void ProgramFolder::writeFile(const std::wstring& name, const std::string& bytes) const {
    UniqueFile out(::CreateFileW(file(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                 nullptr));
    DWORD written = 0;
    ::WriteFile(out.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// Line breaks stand between records, not after the last: videos a and b in folder P give
// "splj@a@tpdz@P\Shipintupinmulu\0.jpg@bznr@@", a line break, then the same with b and 1.jpg. No
// videos give an empty text.
std::string libraryRecords(const std::vector<std::string>& videoPaths, const std::string& programFolder) {
    std::string records;
    for (size_t i = 0; i < videoPaths.size(); ++i) {
        if (i > 0) records += "\r\n";
        records += "splj@" + videoPaths[i] + "@tpdz@" + programFolder + "\\Shipintupinmulu\\" + std::to_string(i) +
                   ".jpg@bznr@@";
    }
    return records;
}

void ProgramFolder::writeLibrary(const std::vector<std::string>& videoPaths) const {
    writeFile(L"chengxupeizhishipinwenjian.peizhi", libraryRecords(videoPaths, ansiPath()));
}

std::optional<ChildProcess> ProgramFolder::startProgram() const { return startProgramAt(executable()); }

std::optional<ChildProcess> startProgramAt(const std::wstring& executable) {
    std::optional<ChildProcess> program = ChildProcess::start(executable);
    if (!program) return program;
    ::WaitForInputIdle(program->handle(), kStartTimeoutMs);
    // Returning empty here destroys `program`, which terminates the process. The window is matched
    // by class alone, so another running copy would satisfy this wait.
    if (!waitForWindow(L"ZephyrDeskMainWindow", nullptr, kStartTimeoutMs)) return std::nullopt;
    ::WaitForInputIdle(program->handle(), kStartTimeoutMs);
    return program;
}

HWND findMainWindow() { return ::FindWindowW(L"ZephyrDeskMainWindow", nullptr); }
