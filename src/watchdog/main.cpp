// zephyrdesk-watchdog.exe: the program starts it beside itself (app/watchdog_start.h), with
// its own process handle to inherit; see watchdog/watchdog.h.

#include "core/program_names.h"
#include "util/dll_search.h"
#include "util/trace.h"
#include "util/unique_handle.h"
#include "watchdog/watchdog.h"
#include "watchdog/watched_program.h"

#include <windows.h>

#include <optional>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    restrictDllSearch();

    const std::optional<std::uint32_t> handle = watchedHandleFromCommandLine(::GetCommandLineW());
    if (!handle) {
        traceNote(L"watchdog: started without a program to watch; it ends");
        return 1;
    }
    UniqueKernelHandle program(ULongToHandle(*handle));  // a macro in some headers
    if (!runsTheProgram(program.get())) {
        traceNote(L"watchdog: the process handed over is not the program beside it; it ends");
        program.release();  // maybe no handle of ours at all
        return 1;
    }

    // One watchdog per session, for the life of this process.
    const UniqueKernelHandle claim(::CreateMutexW(nullptr, FALSE, kWatchdogMutexName));
    if (claim && ::GetLastError() == ERROR_ALREADY_EXISTS) {
        traceNote(L"watchdog: another watchdog watches this session; it ends");
        return 0;
    }
    if (!claim) traceLastError(L"watchdog: claiming its name in the session");

    Watchdog watchdog(std::move(program));
    return watchdog.run();
}
