#pragma once
// What a process holds at one moment: private memory, working set, kernel handles and
// threads. The soak benchmark and the soak test compare these before and after many
// videos.
//
// Under Wine, GetProcessHandleCount always gives 0 and the private bytes of the memory
// counters are 0: there the private bytes are summed from the committed private
// regions, and the handles are the process's open file descriptors on the host (where
// Wine's files, events, sockets and threads end up), found through the host's /proc
// on drive Z:, where a Wine process's command line starts with its Windows path.

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <iterator>
#include <string>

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

inline double countEntries(const std::wstring& folder) {
    double count = 0;
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
        if (found.cFileName[0] != L'.') ++count;
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return count;
}

// The first word of a host process's command line, as the Windows path it names.
inline std::wstring hostCommandName(const std::wstring& processFolder) {
    HANDLE file = ::CreateFileW((processFolder + L"\\cmdline").c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    char bytes[1024];
    DWORD read = 0;
    const BOOL ok = ::ReadFile(file, bytes, sizeof(bytes) - 1, &read, nullptr);
    ::CloseHandle(file);
    if (!ok) return {};
    bytes[read] = '\0';  // the first word ends at its NUL
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, bytes, -1, nullptr, 0);
    std::wstring name(length > 0 ? length - 1 : 0, L'\0');
    if (length > 0) ::MultiByteToWideChar(CP_UTF8, 0, bytes, -1, name.data(), length);
    return name;
}

// The open file descriptors of a Wine process on its host; 0 elsewhere.
inline double hostFileDescriptors(HANDLE process) {
    if (::GetProcessId(process) == ::GetCurrentProcessId()) {
        return countEntries(L"Z:\\proc\\self\\fd") - 1;  // less the search's own
    }
    wchar_t image[MAX_PATH * 2]{};
    DWORD size = static_cast<DWORD>(std::size(image));
    if (!::QueryFullProcessImageNameW(process, 0, image, &size)) return 0;
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW(L"Z:\\proc\\*", &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    double count = 0;
    do {
        if (found.cFileName[0] < L'0' || found.cFileName[0] > L'9') continue;
        const std::wstring folder = std::wstring(L"Z:\\proc\\") + found.cFileName;
        if (::lstrcmpiW(hostCommandName(folder).c_str(), image) == 0) {
            count = countEntries(folder + L"\\fd");
            break;
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return count;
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
    if (counts.handles == 0) counts.handles = process_counts_detail::hostFileDescriptors(process);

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
