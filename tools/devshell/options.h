#pragma once
// devshell's command line:
//   --layout=win7|win10|win11   which shell windows message 0x052C creates (default win10)
//   --log=<path>                write one line per close/hide/show of a WorkerW window
//                               and per wallpaper set by a program
//   --exit-after=<ms>           end by itself after that time
//   --restart                   make the devshell that runs restart as Explorer does, and end
//   --screen-reader=<pid>       no desktop: only answer the reads of the screen of the
//                               test process <pid> (screen_pixel.h), until it ends

#include <optional>
#include <string>
#include <vector>

enum class ShellLayout {
    // A top-level WorkerW owned by Progman; the wallpaper host is Progman itself.
    Windows7,
    // A top-level WorkerW holding the icons, and right behind it an empty one owned by Progman.
    Windows10,
    // Windows 11 24H2: the icons and an empty WorkerW are children of Progman.
    Windows11,
};

struct DevShellOptions {
    ShellLayout layout = ShellLayout::Windows10;
    std::wstring logPath;  // empty: no log
    std::optional<unsigned> exitAfterMs;
    bool restartRunningShell = false;
    std::optional<unsigned> screenReaderFor;  // a process id
};

// Empty when an argument is unknown or malformed; `error` then says which.
std::optional<DevShellOptions> parseDevShellOptions(const std::vector<std::wstring>& arguments, std::wstring& error);
