#include "util/crash_report.h"

#include "core/crash_dump_files.h"
#include "util/program_dir.h"
#include "util/trace.h"
#include "util/unique_handle.h"

#include <windows.h>
#include <dbghelp.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

using MiniDumpWriteDumpFn = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                          PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);

// A report takes well under a second; one that has not come by then never will (its
// thread waits on a lock that the crashed thread held).
constexpr DWORD kReportWaitMs = 10000;

// Shared by the crashed thread and the report's; made once and kept for the life of the
// process: a crash can come while the process ends.
struct CrashReporter {
    MiniDumpWriteDumpFn writeDump = nullptr;
    std::wstring folder;
    HANDLE crashed = nullptr;   // set by the thread that crashed first
    HANDLE reported = nullptr;  // set once the report is written (or failed)
    DWORD reportThreadId = 0;
    volatile LONG claimed = 0;
    EXCEPTION_POINTERS* exception = nullptr;
    DWORD crashedThreadId = 0;
};

// The filter has no context of its own: the one reporter, made at the install.
CrashReporter* reporter = nullptr;

std::wstring hex(ULONG_PTR value, int digits) {
    wchar_t text[32]{};
    std::swprintf(text, std::size(text), L"0x%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

// "exception 0xC0000005 at 0x6A2B10F0 (mf.dll+0x310F0)".
std::wstring describe(const EXCEPTION_RECORD& record) {
    std::wstring text = L"exception " + hex(record.ExceptionCode, 8) + L" at " +
                        hex(reinterpret_cast<ULONG_PTR>(record.ExceptionAddress), sizeof(void*) * 2);
    HMODULE module = nullptr;
    if (::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             static_cast<LPCWSTR>(record.ExceptionAddress), &module)) {
        wchar_t path[MAX_PATH]{};
        const DWORD length = ::GetModuleFileNameW(module, path, MAX_PATH);
        std::wstring name(path, length);
        name = name.substr(name.find_last_of(L"\\/") + 1);
        text += L" (" + name + L"+" +
                hex(reinterpret_cast<ULONG_PTR>(record.ExceptionAddress) - reinterpret_cast<ULONG_PTR>(module), 1) +
                L")";
    }
    return text;
}

std::vector<std::wstring> filesLike(const std::wstring& folder, const wchar_t* pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const UniqueFindHandle search(::FindFirstFileW((folder + L"\\" + pattern).c_str(), &found));
    if (!search) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
    } while (::FindNextFileW(search.get(), &found));
    return names;
}

void deleteOldReports(const std::wstring& folder) {
    for (const std::wstring& name : crashDumpsToDelete(filesLike(folder, kCrashDumpPattern))) {
        if (!::DeleteFileW((folder + L"\\" + name).c_str())) traceLastError(L"deleting the old crash report " + name);
    }
}

// Leaves the report's own thread out of it: it only writes the report (and Wine's dbghelp
// would give it the crashed thread's context and its whole stack).
BOOL CALLBACK leaveOutReportThread(void* reportThreadId, const PMINIDUMP_CALLBACK_INPUT input,
                                   PMINIDUMP_CALLBACK_OUTPUT output) {
    const DWORD ours = *static_cast<const DWORD*>(reportThreadId);
    // Windows asks whether to include a thread; Wine asks only what to write of it.
    if (input->CallbackType == IncludeThreadCallback) return input->IncludeThread.ThreadId != ours;
    if (input->CallbackType == ThreadCallback && input->Thread.ThreadId == ours) output->ThreadWriteFlags = 0;
    return TRUE;
}

void writeReport(const CrashReporter& r) {
    SYSTEMTIME time{};
    ::GetLocalTime(&time);
    const std::wstring name =
        crashDumpName({time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond});
    const std::wstring path = r.folder + L"\\" + name;
    const std::wstring crash = L"crashed with " + describe(*r.exception->ExceptionRecord);
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    if (!file) {
        traceLastError(crash + L"; writing its report " + path);
        return;
    }
    MINIDUMP_EXCEPTION_INFORMATION exception{r.crashedThreadId, r.exception, FALSE};
    DWORD reportThreadId = r.reportThreadId;
    MINIDUMP_CALLBACK_INFORMATION callback{leaveOutReportThread, &reportThreadId};
    if (!r.writeDump(::GetCurrentProcess(), ::GetCurrentProcessId(), file.get(), MiniDumpNormal, &exception, nullptr,
                     &callback)) {
        traceLastError(crash + L"; writing its report " + path);
        file.reset();
        ::DeleteFileW(path.c_str());
        return;
    }
    file.reset();
    deleteOldReports(r.folder);
    traceNote(crash + L"; its report is " + path);
}

DWORD WINAPI reportThread(void* context) {
    auto& r = *static_cast<CrashReporter*>(context);
    ::WaitForSingleObject(r.crashed, INFINITE);
    writeReport(r);
    ::SetEvent(r.reported);
    return 0;
}

LONG WINAPI onUnhandledException(EXCEPTION_POINTERS* exception) {
    CrashReporter& r = *reporter;
    if (::GetCurrentThreadId() == r.reportThreadId) {
        // The report itself crashed: the thread that waits for it ends the process.
        ::SetEvent(r.reported);
        ::Sleep(INFINITE);
    }
    if (::InterlockedExchange(&r.claimed, 1) == 0) {
        r.exception = exception;
        r.crashedThreadId = ::GetCurrentThreadId();
        ::SetEvent(r.crashed);
    }
    // A second crash meanwhile waits for the first one's report as well.
    ::WaitForSingleObject(r.reported, kReportWaitMs);
    ::TerminateProcess(::GetCurrentProcess(), r.exception ? r.exception->ExceptionRecord->ExceptionCode : 1);
    return EXCEPTION_EXECUTE_HANDLER;
}

[[noreturn]] void onTerminate() {
    ::RaiseException(kUncaughtCppExceptionCode, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    std::abort();
}

template <typename Function>
Function procedure(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

MiniDumpWriteDumpFn loadMiniDumpWriter() {
    wchar_t system[MAX_PATH]{};
    const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    // By its full path: the system's own, never one beside the program.
    const HMODULE dbghelp = ::LoadLibraryW((std::wstring(system, length) + L"\\dbghelp.dll").c_str());
    if (!dbghelp) return nullptr;
    // Known to dbghelp without its modules' symbols, which a dump of threads and stacks
    // does not need: else Wine's dbghelp reads every module's debug information at the
    // crash first (seconds).
    using SymInitializeFn = BOOL(WINAPI*)(HANDLE, PCWSTR, BOOL);
    if (const auto initialize = procedure<SymInitializeFn>(dbghelp, "SymInitializeW")) {
        if (!initialize(::GetCurrentProcess(), nullptr, FALSE)) traceLastError(L"preparing dbghelp for crash reports");
    }
    return procedure<MiniDumpWriteDumpFn>(dbghelp, "MiniDumpWriteDump");
}

}  // namespace

void installCrashReport() {
    if (reporter) return;
    const MiniDumpWriteDumpFn writeDump = loadMiniDumpWriter();
    if (!writeDump) {
        traceLastError(L"loading dbghelp.dll for crash reports");
        return;
    }
    UniqueKernelHandle crashed(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    UniqueKernelHandle reported(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!crashed || !reported) {
        traceLastError(L"creating the crash report's signals");
        return;
    }
    auto* r = new CrashReporter{writeDump, programDirectoryW(), crashed.get(), reported.get()};
    const HANDLE thread = ::CreateThread(nullptr, 0, reportThread, r, 0, &r->reportThreadId);
    if (!thread) {
        traceLastError(L"starting the crash report's thread");
        delete r;
        return;
    }
    ::CloseHandle(thread);
    // Kept for the life of the process, as the thread that waits on them.
    crashed.release();
    reported.release();
    reporter = r;
    ::SetUnhandledExceptionFilter(onUnhandledException);
    std::set_terminate(onTerminate);
}
