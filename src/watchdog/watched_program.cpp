#include "watchdog/watched_program.h"

#include "core/program_names.h"
#include "util/named_mutex.h"
#include "util/program_dir.h"
#include "util/trace.h"

namespace {

constexpr DWORD kEndWaitMs = 10000;

// Windows names a file by its volume and index, whatever the path that led to it.
struct FileIdentity {
    DWORD volume = 0, high = 0, low = 0;
    bool operator==(const FileIdentity&) const = default;
};

bool identify(const std::wstring& path, FileIdentity& identity) {
    const UniqueFile file(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !::GetFileInformationByHandle(file.get(), &info)) return false;
    identity = FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return true;
}

std::wstring imagePath(HANDLE process) {
    wchar_t path[MAX_PATH * 4]{};
    DWORD size = static_cast<DWORD>(std::size(path));
    return ::QueryFullProcessImageNameW(process, 0, path, &size) ? std::wstring(path, size) : std::wstring();
}

}  // namespace

std::wstring programPath() { return programDirectoryW() + L"\\" + kProgramFileName; }

bool runsTheProgram(HANDLE process) {
    FileIdentity running, beside;
    return identify(imagePath(process), running) && identify(programPath(), beside) && running == beside;
}

UniqueKernelHandle startProgram() {
    const std::wstring folder = programDirectoryW();
    const std::wstring path = programPath();
    std::wstring commandLine = L"\"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                          &startup, &info)) {
        traceLastError(L"watchdog: starting " + path);
        return {};
    }
    ::CloseHandle(info.hThread);
    return UniqueKernelHandle(info.hProcess);
}

bool programRunsInSession() { return mutexNameHeld(kInstanceMutexName); }

DWORD exitCodeOf(HANDLE process) {
    DWORD code = STILL_ACTIVE;
    if (!::GetExitCodeProcess(process, &code)) traceLastError(L"watchdog: reading the program's exit code");
    return code;
}

void endUnansweringProgram(HANDLE process) {
    if (!::TerminateProcess(process, kUnansweringExitCode)) {
        traceLastError(L"watchdog: ending the program that does not answer");
    }
    ::WaitForSingleObject(process, kEndWaitMs);
}
