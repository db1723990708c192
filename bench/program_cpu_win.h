#pragma once
// Shared by the benchmarks that run the whole program: options of the benchmark's command
// line, a program folder with a library of one clip, and the program's CPU time (under
// Wine read from the host's account of its process, whose times Wine does not report to
// other processes).

#include "cover_files_win.h"
#include "process_figures_win.h"
#include "core/record_file.h"
#include "util/ansi_text.h"
#include "util/file_io.h"
#include "util/running_under_wine.h"
#include "util/unique_handle.h"

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

// --name=value of the command line, or `fallback`.
inline std::wstring option(const std::wstring& name, const std::wstring& fallback) {
    for (const std::wstring& word : commandLineWords()) {
        if (word.rfind(L"--" + name + L"=", 0) == 0) return word.substr(name.size() + 3);
    }
    return fallback;
}

// The host's /proc files say they are empty; they are read until they end.
inline std::string readProcFile(const std::wstring& path) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    std::string bytes;
    char chunk[4096];
    DWORD read = 0;
    while (file && ::ReadFile(file.get(), chunk, sizeof(chunk), &read, nullptr) && read > 0) bytes.append(chunk, read);
    return bytes;
}

// Under Wine another process's times do not move; there the host's own account of the
// program's process is read instead: the /proc entry whose command line names the
// program's folder.
inline std::wstring hostProcEntryFor(const std::wstring& folderName) {
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW(L"Z:\\proc\\*", &found);
    if (search == INVALID_HANDLE_VALUE) return {};
    std::wstring entry;
    const std::string wanted = narrowToAnsi(folderName);
    do {
        if (found.cFileName[0] < L'0' || found.cFileName[0] > L'9') continue;
        const std::wstring candidate = std::wstring(L"Z:\\proc\\") + found.cFileName;
        const std::string commandLine = readProcFile(candidate + L"\\cmdline");
        if (commandLine.find(wanted) != std::string::npos && commandLine.find("zephyrdesk.exe") != std::string::npos) {
            entry = candidate;
            break;
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return entry;
}

// User plus system time from /proc/<pid>/stat, fields 14 and 15, in clock ticks of 10 ms.
inline double hostCpuMs(const std::wstring& procEntry) {
    const std::string stat = readProcFile(procEntry + L"\\stat");
    const std::size_t afterName = stat.rfind(')');
    if (afterName == std::string::npos) return -1.0;
    unsigned long long utime = 0, stime = 0;
    // After the name: state (field 3) … utime (14), stime (15).
    if (std::sscanf(stat.c_str() + afterName + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime,
                    &stime) != 2) {
        return -1.0;
    }
    return static_cast<double>(utime + stime) * 10.0;
}

// CPU time of the program's process, user and kernel, in milliseconds; negative when it
// cannot be read (under Wine, no host process of the program was found).
class ProgramCpu {
public:
    ProgramCpu(HANDLE process, const std::wstring& folderName) : process_(process), underWine_(runningUnderWine()) {
        if (underWine_) procEntry_ = hostProcEntryFor(folderName);
    }

    double ms() const {
        if (!underWine_) return processCpuMs(process_);
        return procEntry_.empty() ? -1.0 : hostCpuMs(procEntry_);
    }

private:
    HANDLE process_;
    bool underWine_;
    std::wstring procEntry_;
};

// CPU milliseconds the process spends per minute, measured over `seconds`; empty when
// the process's time could not be read (it has ended).
inline std::optional<double> cpuMsPerMinute(ProgramCpu& cpu, int seconds) {
    const double before = cpu.ms();
    const ULONGLONG start = ::GetTickCount64();
    ::Sleep(static_cast<DWORD>(seconds) * 1000);
    const double elapsedMinutes = static_cast<double>(::GetTickCount64() - start) / 60000.0;
    const double after = cpu.ms();
    if (before < 0 || after < 0) return std::nullopt;
    return (after - before) / elapsedMinutes;
}

// A folder of its own holding a copy of the built program and a library of the clips,
// in that order.
inline std::wstring prepareProgramFolder(const wchar_t* prefix, const std::vector<std::string>& clips) {
    const std::wstring folder = makeBenchFolder(prefix);
    ::CopyFileW((buildFolder() + L"\\zephyrdesk.exe").c_str(), (folder + L"\\zephyrdesk.exe").c_str(), FALSE);
    const std::vector<std::wstring> covers = writeCovers(folder, static_cast<int>(clips.size()));
    // The program's trace, shown when it does not last the measurement.
    replaceFileAtomically(folder + L"\\zephyrdesk.log", "");
    std::string records;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (i > 0) records += "\r\n";
        records += formatRecord(clips[i], narrowToAnsi(covers[i]), "");
    }
    replaceFileAtomically(folder + L"\\chengxupeizhishipinwenjian.peizhi", records);
    return folder;
}

inline std::wstring prepareProgramFolder(const wchar_t* prefix, const std::string& clip) {
    return prepareProgramFolder(prefix, std::vector<std::string>{clip});
}

