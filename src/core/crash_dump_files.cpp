/*
 * Builds crash report names from a local time, recognises them again and picks the surplus ones.
 * The stamp's zero-padded fields run from year to second, so sorting the names as text finds the
 * oldest without reading file times. Recognition has to stay as strict as the builder's format,
 * because a name that passes it can be listed for deletion.
 */
#include "core/crash_dump_files.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace {

constexpr wchar_t kPrefix[] = L"zephyrdesk-crash-";
constexpr wchar_t kSuffix[] = L".dmp";
constexpr std::size_t kPrefixLength = std::size(kPrefix) - 1;
constexpr std::size_t kSuffixLength = std::size(kSuffix) - 1;
constexpr std::size_t kStampLength = 15;  // yyyymmdd-hhmmss

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

}  // namespace

std::wstring crashDumpName(const LocalTime& t) {
    wchar_t stamp[32]{};
    std::swprintf(stamp, std::size(stamp), L"%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return kPrefix + std::wstring(stamp) + kSuffix;
}

bool isCrashDumpName(const std::wstring& name) {
    // The exact length comes first: the suffix offset and the stamp indexes below rely on it.
    if (name.size() != kPrefixLength + kStampLength + kSuffixLength) return false;
    if (name.compare(0, kPrefixLength, kPrefix) != 0 || name.compare(name.size() - kSuffixLength, kSuffixLength, kSuffix) != 0) {
        return false;
    }
    for (std::size_t i = 0; i < kStampLength; ++i) {
        const wchar_t c = name[kPrefixLength + i];
        if (i == 8 ? c != L'-' : !isDigit(c)) return false;
    }
    return true;
}

std::vector<std::wstring> crashDumpsToDelete(std::vector<std::wstring> fileNames, std::size_t kept) {
    std::erase_if(fileNames, [](const std::wstring& name) { return !isCrashDumpName(name); });
    // The time stamp sorts as text: the newest last.
    std::sort(fileNames.begin(), fileNames.end());
    fileNames.erase(std::unique(fileNames.begin(), fileNames.end()), fileNames.end());
    if (fileNames.size() <= kept) return {};
    // Cuts the newest off the end: of 7 names with 5 kept, the 2 oldest remain.
    fileNames.resize(fileNames.size() - kept);
    return fileNames;
}
