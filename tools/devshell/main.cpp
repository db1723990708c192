// devshell: a stand-in for the Windows shell's desktop windows, for running and testing
// the wallpaper program where there is no such shell (Wine). See shell_desktop.h.

#include "event_log.h"
#include "options.h"
#include "screen_pixel.h"
#include "shell_desktop.h"
#include "shell_restart.h"
#include "wine_setup.h"
#include "util/unique_handle.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kUsageError = 2;
constexpr int kStartError = 3;

// The program's own name at index 0 is left out. If the command line cannot be split, the list is
// empty, as if no arguments were given.
std::vector<std::wstring> commandLineArguments() {
    int count = 0;
    // CommandLineToArgvW returns a single block that must be freed with LocalFree.
    const std::unique_ptr<LPWSTR[], decltype(&::LocalFree)> argv(::CommandLineToArgvW(::GetCommandLineW(), &count),
                                                                 &::LocalFree);
    std::vector<std::wstring> arguments;
    for (int i = 1; argv && i < count; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

int runMessageLoop() {
    MSG message;
    BOOL result;
    // GetMessageW returns 0 for WM_QUIT but -1 on an error, so a plain test for non-zero would
    // loop on after a failure.
    while ((result = ::GetMessageW(&message, nullptr, 0, 0)) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return result == 0 ? static_cast<int>(message.wParam) : kStartError;
}

// The screen reader's loop: it ends with the test process it serves, also when that one
// crashed.
int answerReadsUntilEnded(DWORD process) {
    // The right to synchronize is all that waiting for the process takes.
    const UniqueKernelHandle served(::OpenProcess(SYNCHRONIZE, FALSE, process));
    if (!served) return kStartError;
    const HANDLE waitedFor = served.get();
    // Index 0 is the process, and the value one past it means that messages have arrived. The end
    // of the process or a failed wait leaves the loop.
    while (::MsgWaitForMultipleObjects(1, &waitedFor, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        // Empties the whole queue, because the next wait wakes only for input that is new since
        // this look.
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    std::wstring error;
    const auto options = parseDevShellOptions(commandLineArguments(), error);
    if (!options) {
        std::fwprintf(stderr, L"devshell: %ls\n", error.c_str());
        return kUsageError;
    }
    // The two modes without a desktop return before the log is opened, which would replace the
    // file of a devshell that is running.
    if (options->restartRunningShell) {
        if (askRunningShellToRestart()) return 0;
        std::fwprintf(stderr, L"devshell: no devshell runs\n");
        return kStartError;
    }
    if (options->screenReaderFor) {
        if (createScreenReaderWindow(instance)) return answerReadsUntilEnded(*options->screenReaderFor);
        std::fwprintf(stderr, L"devshell: cannot create the screen reader's window (error %lu)\n", ::GetLastError());
        return kStartError;
    }
    EventLog log(options->logPath);
    if (log.failed()) {
        std::fwprintf(stderr, L"devshell: cannot write the log %ls\n", options->logPath.c_str());
        return kStartError;
    }
    keepWineFromManagingWindows();
    // Declared after the log it writes to, so it is destroyed first.
    ShellDesktop desktop(*options, log);
    if (!desktop.create(instance)) {
        std::fwprintf(stderr, L"devshell: cannot create the desktop windows (error %lu)\n", ::GetLastError());
        return kStartError;
    }
    return runMessageLoop();
}
