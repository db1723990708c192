#pragma once
// Shared by the benchmarks that run the whole program: its wallpaper plays only inside
// the shell's desktop windows, so where there are none (under Wine) the stand-in shell
// is started first, in the layout asked for, and the program is told the Windows
// version that belongs to that layout.

#include "support/dev_shell.h"
#include "support/wine_app_version.h"

#include <windows.h>

#include <cstdio>
#include <optional>

// The desktop the program runs on for a measurement: Windows' own shell where there is
// one (then the system's layout is the only one), else devshell in the layout asked for.
class BenchDesktop {
public:
    BenchDesktop() : systemShell_(::FindWindowW(L"Progman", nullptr) != nullptr) {}

    bool systemShell() const { return systemShell_; }

    // True when there is a desktop to play on. A devshell started before ends first.
    bool start(const DevShellLayout& layout) {
        stop();
        if (systemShell_) return true;
        version_.emplace(L"zephyrdesk.exe", layout.reportedWindows);
        shell_ = startDevShell(layout.name);
        if (shell_) return true;
        std::printf("no desktop to play on: the stand-in shell did not start\n");
        return false;
    }

    void stop() {
        shell_.reset();
        version_.reset();
    }

private:
    bool systemShell_;
    std::optional<ScopedWineAppVersion> version_;
    std::optional<ChildProcess> shell_;
};
