#pragma once
// What a process holds at one moment: private memory, working set, kernel handles and
// threads. The soak benchmark and the soak test compare these before and after many
// videos.
//
// Under Wine, GetProcessHandleCount always gives 0 and the private bytes of the memory
// counters are 0: there the private bytes are summed from the committed private
// regions, and for the current process the handles are its open file descriptors (the
// host's own handles, which every Wine handle to a file, event or thread ends up in).

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

struct ProcessCounts {
    double privateMb = 0;
    double workingSetMb = 0;
    long handles = 0;
    long threads = 0;
};

namespace process_counts_detail {

inline double committedPrivateMb(HANDLE process) {
    unsigned long long bytes = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (const char* at = nullptr; ::VirtualQueryEx(process, at, &region, sizeof(region)) == sizeof(region);
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) bytes += region.RegionSize;
        if (region.RegionSize == 0) break;
    }
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

inline long hostFileDescriptors() {
    long count = 0;
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW(L"Z:\\proc\\self\\fd\\*", &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
        if (found.cFileName[0] != L'.') ++count;
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return count - 1;  // the search's own descriptor
}

}  // namespace process_counts_detail

// The counts of a process opened with PROCESS_QUERY_INFORMATION | PROCESS_VM_READ (or
// of the current process). Counts that cannot be read stay 0.
inline ProcessCounts processCounts(HANDLE process) {
    ProcessCounts counts;
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof(memory);
    if (::GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof(memory))) {
        counts.privateMb = static_cast<double>(memory.PrivateUsage) / (1024.0 * 1024.0);
        counts.workingSetMb = static_cast<double>(memory.WorkingSetSize) / (1024.0 * 1024.0);
    }
    if (counts.privateMb == 0) counts.privateMb = process_counts_detail::committedPrivateMb(process);
    DWORD handles = 0;
    if (::GetProcessHandleCount(process, &handles)) counts.handles = static_cast<long>(handles);
    const DWORD processId = ::GetProcessId(process);
    if (counts.handles == 0 && processId == ::GetCurrentProcessId()) {
        counts.handles = process_counts_detail::hostFileDescriptors();
    }

    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot != INVALID_HANDLE_VALUE) {
        THREADENTRY32 thread{};
        thread.dwSize = sizeof(thread);
        for (BOOL more = ::Thread32First(snapshot, &thread); more; more = ::Thread32Next(snapshot, &thread)) {
            if (thread.th32OwnerProcessID == processId) ++counts.threads;
        }
        ::CloseHandle(snapshot);
    }
    return counts;
}

inline ProcessCounts operator-(const ProcessCounts& a, const ProcessCounts& b) {
    return {a.privateMb - b.privateMb, a.workingSetMb - b.workingSetMb, a.handles - b.handles, a.threads - b.threads};
}
