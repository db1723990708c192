/*
 * Builds the command line for devshell, starts it and holds the caller until its desktop window is
 * found.
 */
#include "support/dev_shell.h"

#include <cctype>
#include <vector>

namespace {
constexpr DWORD kShellStartTimeoutMs = 20000;
}  // namespace

std::string devShellLayoutTestName(const DevShellLayout& layout) {
    std::string name;
    for (const char* c = layout.title; *c; ++c) {
        // The cast keeps bytes above 127 from reaching isalnum as negative values, which is
        // undefined.
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    }
    return name;
}

std::wstring devShellExecutable() {
    // A Unix path (a cross build run under Wine) is reached through Wine's drive Z:.
    std::wstring path = L"" ZEPHYR_DEVSHELL_EXE;
    // "/b/devshell.exe" ends up as "Z:\b\devshell.exe".
    if (!path.empty() && path[0] == L'/') path = L"Z:" + path;
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

std::optional<ChildProcess> startDevShell(const std::wstring& layout, const std::wstring& log) {
    std::vector<std::wstring> arguments{L"--layout=" + layout};
    if (!log.empty()) arguments.push_back(L"--log=" + log);
    std::optional<ChildProcess> shell = ChildProcess::start(devShellExecutable(), arguments);
    // A failed start skips the wait, and the empty result is returned below.
    if (shell && !waitForWindow(L"Progman", L"Program Manager", kShellStartTimeoutMs)) return std::nullopt;
    return shell;
}
