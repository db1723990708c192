#pragma once
// Helpers for tests that start other programs and wait for their windows.
// ChildProcess is defined here in full so that in-process tests can use it as well.

#include "util/unique_handle.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// One argument quoted for CommandLineToArgvW and the C runtime's parser.
inline std::wstring quoteArgument(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are escaped, and so is the quote.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');  // they now precede the closing quote
    quoted.push_back(L'"');
    return quoted;
}

// The exit code of the process, or empty when it still runs after `timeoutMs`.
inline std::optional<DWORD> exitCodeWithin(HANDLE process, DWORD timeoutMs) {
    if (!process || ::WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
    DWORD exitCode = 0;
    if (!::GetExitCodeProcess(process, &exitCode)) return std::nullopt;
    return exitCode;
}

inline bool stillRunning(HANDLE process) { return process && ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT; }

// A started program. If it is still running when the object goes away (a test that
// failed early), it is terminated, so no test leaves programs behind.
class ChildProcess {
public:
    // Empty when the program cannot be started.
    static std::optional<ChildProcess> start(const std::wstring& executable,
                                             const std::vector<std::wstring>& arguments = {}) {
        std::wstring commandLine = quoteArgument(executable);
        for (const std::wstring& argument : arguments) commandLine += L" " + quoteArgument(argument);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info{};
        if (!::CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                              nullptr, nullptr, &startup, &info)) {
            return std::nullopt;
        }
        ::AssignProcessToJobObject(childrenJob(), info.hProcess);
        ::ResumeThread(info.hThread);
        ::CloseHandle(info.hThread);
        return ChildProcess(info.hProcess, info.dwProcessId);
    }

    ChildProcess(ChildProcess&&) noexcept = default;
    ChildProcess& operator=(ChildProcess&& other) noexcept {
        if (this != &other) {
            kill();
            process_ = std::move(other.process_);
            id_ = other.id_;
        }
        return *this;
    }
    ~ChildProcess() { kill(); }

    DWORD id() const { return id_; }
    HANDLE handle() const { return process_.get(); }

    // The exit code, or empty when the program still runs after `timeoutMs`.
    std::optional<DWORD> waitForExit(DWORD timeoutMs) const { return exitCodeWithin(process_.get(), timeoutMs); }

    bool running() const { return stillRunning(process_.get()); }

    // Terminates the program if it still runs and waits until it is gone.
    void kill() {
        if (!running()) return;
        ::TerminateProcess(process_.get(), kKilledExitCode);
        ::WaitForSingleObject(process_.get(), kKillWaitMs);
    }

    static constexpr DWORD kKilledExitCode = 0xDEAD;

private:
    ChildProcess(HANDLE process, DWORD id) : process_(process), id_(id) {}

    // Every program a test starts goes into one job that ends them all when the test
    // process ends, also when it is killed after a timeout: a program left running
    // would hold the single-instance lock and the stand-in desktop for later tests.
    static HANDLE childrenJob() {
        static const HANDLE job = [] {
            HANDLE created = ::CreateJobObjectW(nullptr, nullptr);
            JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
            limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
            ::SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
            return created;
        }();
        return job;
    }

    static constexpr DWORD kKillWaitMs = 5000;

    UniqueKernelHandle process_;
    DWORD id_ = 0;
};

// A process that another program started (the installer starts the program, the watchdog
// starts it again), found by a top-level window of its own and opened to wait for it, to
// read its file and to end it. Unlike ChildProcess it is left running when the object goes.
class FoundProcess {
public:
    // The process of the first top-level window of class `className` whose process is not
    // `notId`, once one appears within `timeoutMs`; empty when none did.
    static std::optional<FoundProcess> byWindowClass(const wchar_t* className, DWORD timeoutMs, DWORD notId = 0);

    DWORD id() const { return id_; }
    HWND window() const { return window_; }
    HANDLE handle() const { return process_.get(); }
    std::optional<DWORD> waitForExit(DWORD timeoutMs) const { return exitCodeWithin(process_.get(), timeoutMs); }
    bool running() const { return stillRunning(process_.get()); }
    std::wstring imagePath() const;
    // Ends it as Task Manager does, and waits until it is gone.
    void kill() const;

private:
    UniqueKernelHandle process_;
    DWORD id_ = 0;
    HWND window_ = nullptr;
};

// Polls `condition` every few milliseconds until it holds or `timeoutMs` has passed.
bool waitUntil(const std::function<bool()>& condition, DWORD timeoutMs);

// Whether `condition` held all the time for `periodMs` (checked as often as waitUntil).
bool heldFor(const std::function<bool()>& condition, DWORD periodMs);

// Like waitUntil, but lets this thread's windows handle their messages meanwhile.
bool pumpMessagesUntil(const std::function<bool()>& condition, DWORD timeoutMs);

// A top-level window with this class and title (either may be null), or 0 when none
// appeared within `timeoutMs`.
HWND waitForWindow(const wchar_t* className, const wchar_t* title, DWORD timeoutMs);

// The window's title (at most 255 characters).
std::wstring windowText(HWND window);

// A file name in the temporary folder that is deleted again with the object.
class ScopedTempFile {
public:
    explicit ScopedTempFile(const wchar_t* prefix);
    ~ScopedTempFile();
    ScopedTempFile(const ScopedTempFile&) = delete;
    ScopedTempFile& operator=(const ScopedTempFile&) = delete;
    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
};
