/*
 * Waits for the Progman window before handing over the process, so a wallpaper started next finds
 * its host.
 */
#include "e2e/stand_in_shell.h"

namespace {
constexpr DWORD kWindowTimeoutMs = 20000;
}  // namespace

std::optional<ChildProcess> startStandInShell() {
    std::optional<ChildProcess> shell = ChildProcess::start(DEVSHELL_EXE_PATH_W, {L"--layout=win7"});
    if (!shell || !waitForWindow(L"Progman", L"Program Manager", kWindowTimeoutMs)) return std::nullopt;
    return shell;
}
