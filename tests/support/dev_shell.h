#pragma once
// The stand-in shell (devshell) for every test and benchmark that runs the wallpaper
// where Windows' own shell is missing (Wine): one way to start it, in each of the shell
// layouts, with the Windows version the program must be told for that layout (the
// version decides how it attaches; a layout and a version that do not belong together
// measure a desktop no Windows has).

#include "e2e/process_helpers.h"

#include <optional>
#include <string>

struct DevShellLayout {
    const wchar_t* name;             // devshell's --layout
    const wchar_t* reportedWindows;  // the version Wine reports to the program for it
    const char* title;
};

inline constexpr DevShellLayout kDevShellLayouts[] = {
    {L"win7", L"win7", "Windows 7"},
    {L"win10", L"win10", "Windows 10"},
    {L"win11", L"win10", "Windows 11 24H2"},  // Wine knows no 24H2: the layout itself tells
};

// The layout's title as a name for a test case: its letters and digits ("Windows1124H2").
std::string devShellLayoutTestName(const DevShellLayout& layout);

// devshell.exe of this build.
std::wstring devShellExecutable();

// Starts devshell with a layout ("win7", "win10", "win11") and waits until its Progman is
// complete; empty when it did not come up. `log` may be empty.
std::optional<ChildProcess> startDevShell(const std::wstring& layout, const std::wstring& log = {});
