#pragma once
// What a process holds at one moment: private memory, working set, kernel handles and
// threads. The soak benchmark and the soak test compare these before and after many
// videos.
//
// Under Wine, GetProcessHandleCount and the private bytes of the memory counters give 0:
// there the private bytes are summed from the committed private regions and the handles
// taken from the process's entry in the system's process list (docs/wine.md).
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <vector>

#include <algorithm>
#include <cstdint>

// Handles and threads are whole numbers at one moment; growth per video is not.
struct ProcessCounts {
    double privateMb = 0;
    double workingSetMb = 0;
    double handles = 0;
    double threads = 0;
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

// The handle count of the process's entry in the system's process list; 0 when the list
// cannot be read or has no entry for it.
inline double listedHandleCount(DWORD processId) {
    using Query = LONG(NTAPI*)(ULONG, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return 0;
    constexpr ULONG kSystemProcessInformation = 5;
    std::vector<std::uint8_t> list(1 << 20);
    for (int attempt = 0; attempt < 4; ++attempt) {
        ULONG needed = 0;
        const LONG status = query(kSystemProcessInformation, list.data(), static_cast<ULONG>(list.size()), &needed);
        if (status >= 0) break;
        if (attempt == 3) return 0;
        list.resize(std::max<std::size_t>(list.size() * 2, needed + 65536));
    }
    for (std::size_t at = 0; at + sizeof(SYSTEM_PROCESS_INFORMATION) <= list.size();) {
        const auto* entry = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(list.data() + at);
        if (static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(entry->UniqueProcessId)) == processId) {
            return entry->HandleCount;
        }
        if (entry->NextEntryOffset == 0) break;
        at += entry->NextEntryOffset;
    }
    return 0;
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
    if (::GetProcessHandleCount(process, &handles)) counts.handles = handles;
    if (counts.handles == 0) counts.handles = process_counts_detail::listedHandleCount(::GetProcessId(process));

    const DWORD processId = ::GetProcessId(process);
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
