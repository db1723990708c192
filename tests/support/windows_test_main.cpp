// The entry point of the Windows test programs. Once every test has run and the results
// are written, the process lets every thread finish starting and then ends at once
// instead of unloading its libraries: under Wine 8 an unload beside a player still
// shutting down, or an end while a thread is being set up (GoogleTest starts one on the
// first SCOPED_TRACE), can crash or hang a run whose tests all passed (docs/wine.md).

#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <atomic>
#include <cstdio>
#include <iostream>

namespace {

// Threads of this process that have started (the loader told them to this program as
// they attached) and not yet ended; the main thread among them.
std::atomic<int> startedThreads{1};

void NTAPI onThreadEvent(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_THREAD_ATTACH) ++startedThreads;
    if (reason == DLL_THREAD_DETACH) --startedThreads;
}

int threadsOfThisProcess() {
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == ::GetCurrentProcessId()) ++count;
    }
    ::CloseHandle(snapshot);
    return count;
}

// Until every thread of the process has started (or ended), for at most two seconds.
void waitForThreadsToSettle() {
    const ULONGLONG end = ::GetTickCount64() + 2000;
    while (startedThreads.load() < threadsOfThisProcess() && ::GetTickCount64() < end) ::Sleep(1);
}

}  // namespace

// The loader calls the program's TLS callbacks in every thread as it starts and ends.
#ifdef _MSC_VER
#pragma const_seg(".CRT$XLB")
extern "C" const PIMAGE_TLS_CALLBACK zephyrThreadEvents = onThreadEvent;
#pragma const_seg()
#else
extern "C" __attribute__((section(".CRT$XLB"), used)) const PIMAGE_TLS_CALLBACK zephyrThreadEvents = onThreadEvent;
#endif

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::cout.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    waitForThreadsToSettle();
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
