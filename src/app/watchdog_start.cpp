#include "app/watchdog_start.h"

#include "core/program_names.h"
#include "util/named_mutex.h"
#include "util/program_dir.h"
#include "util/trace.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

// What the watchdog may do with the program: wait for its end, read its exit code and
// file, and end it when it hangs.
constexpr DWORD kWatchedProcessAccess = SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE;

// Starts `path` with the command line `commandLine`, letting it inherit `inherited` and no
// other handle of this process.
bool startInheriting(const std::wstring& path, std::wstring commandLine, HANDLE inherited) {
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> buffer(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(buffer.data());
    if (!::InitializeProcThreadAttributeList(attributes, 1, 0, &size)) {
        traceLastError(L"preparing the watchdog's start");
        return false;
    }
    HANDLE handles[] = {inherited};
    bool started = false;
    if (!::UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles, sizeof(handles),
                                     nullptr, nullptr)) {
        traceLastError(L"naming the handle the watchdog inherits");
    } else {
        STARTUPINFOEXW startup{};
        startup.StartupInfo.cb = sizeof(startup);
        startup.lpAttributeList = attributes;
        PROCESS_INFORMATION info{};
        const std::wstring folder = programDirectoryW();
        started = ::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                   EXTENDED_STARTUPINFO_PRESENT, nullptr, folder.c_str(), &startup.StartupInfo, &info);
        if (started) {
            ::CloseHandle(info.hThread);
            ::CloseHandle(info.hProcess);
        } else {
            traceLastError(L"starting the watchdog " + path);
        }
    }
    ::DeleteProcThreadAttributeList(attributes);
    return started;
}

}  // namespace

WatchdogLink WatchdogLink::start() {
    WatchdogLink link;
    link.exitBegun_.reset(::CreateEventW(nullptr, TRUE, FALSE, kExitBegunEventName));
    if (!link.exitBegun_) traceLastError(L"creating the watchdog's exit signal");
    if (mutexNameHeld(kWatchdogMutexName)) return link;

    const std::wstring path = programDirectoryW() + L"\\" + kWatchdogFileName;
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        traceNote(L"no watchdog beside the program (" + path + L"): nothing brings the wallpaper back if it crashes");
        return link;
    }
    HANDLE self = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentProcess(), ::GetCurrentProcess(), &self,
                           kWatchedProcessAccess, TRUE, 0)) {
        traceLastError(L"making the handle the watchdog waits on");
        return link;
    }
    // The watchdog holds its own copy; this one was only for the hand-over.
    const UniqueKernelHandle handedOver(self);
    startInheriting(path, watchdogCommandLine(path, static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(self))),
                    self);
    return link;
}

void announceExitToWatchdog() {
    const UniqueKernelHandle exitBegun(::OpenEventW(EVENT_MODIFY_STATE, FALSE, kExitBegunEventName));
    if (!exitBegun) return;  // no link was made (a test of the exit): nobody waits for the word
    if (!::SetEvent(exitBegun.get())) traceLastError(L"telling the watchdog that the exit begins");
}
