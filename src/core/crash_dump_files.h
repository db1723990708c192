#pragma once
// The names of the crash reports the program leaves beside itself,
// "zephyrdesk-crash-<yyyymmdd>-<hhmmss>.dmp" in local time, and which of them to keep.

#include <cstddef>
#include <string>
#include <vector>

// FindFirstFile's pattern for them (it finds other names too: isCrashDumpName decides).
inline constexpr wchar_t kCrashDumpPattern[] = L"zephyrdesk-crash-*.dmp";
inline constexpr std::size_t kCrashDumpsKept = 5;

struct LocalTime {
    int year, month, day, hour, minute, second;
};

std::wstring crashDumpName(const LocalTime& time);
// Exactly a name that crashDumpName gives (as it gives it, in lower case).
bool isCrashDumpName(const std::wstring& fileName);

// Of the names in a folder, the crash reports to delete so that the `kept` newest stay;
// other names are never among them.
std::vector<std::wstring> crashDumpsToDelete(std::vector<std::wstring> fileNames, std::size_t kept = kCrashDumpsKept);
