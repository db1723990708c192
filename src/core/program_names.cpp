#include "core/program_names.h"

namespace {

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// What follows the program's name, as the C runtime finds the end of argv[0]: a quoted name
// ends at the next quote, another at the first blank.
std::wstring_view afterProgramName(std::wstring_view line) {
    size_t end = 0;
    if (!line.empty() && line.front() == L'"') {
        const size_t quote = line.find(L'"', 1);
        end = quote == std::wstring_view::npos ? line.size() : quote + 1;
    } else {
        while (end < line.size() && !isBlank(line[end])) ++end;
    }
    return line.substr(end);
}

}  // namespace

std::wstring watchdogCommandLine(const std::wstring& watchdogPath, std::uint32_t processHandleValue) {
    return L"\"" + watchdogPath + L"\" " + std::to_wstring(processHandleValue);
}

std::optional<std::uint32_t> watchedHandleFromCommandLine(std::wstring_view commandLine) {
    std::wstring_view rest = afterProgramName(commandLine);
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && isBlank(rest.back())) rest.remove_suffix(1);
    if (rest.empty() || rest.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (wchar_t c : rest) {
        if (c < L'0' || c > L'9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - L'0');
    }
    if (value == 0 || value > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}
