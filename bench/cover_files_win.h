#pragma once
// Shared by the library benchmarks: full-screen cover files as the program stores them,
// a folder for them, a child run of the benchmark itself, working-set figures, and
// MainWindow on the screen.

#include "app/main_window.h"
#include "globals/globals.h"
#include "support/solid_bmp.h"
#include "util/file_io.h"

#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <cstdio>
#include <string>
#include <vector>

inline constexpr int kCoverWidth = 1920, kCoverHeight = 1080;

inline std::size_t workingSetBytes(bool peak) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters))) return 0;
    return peak ? counters.PeakWorkingSetSize : counters.WorkingSetSize;
}

inline double megabytes(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// A fresh folder under the temporary directory.
inline std::wstring makeBenchFolder(const wchar_t* prefix) {
    wchar_t base[MAX_PATH]{};
    ::GetTempPathW(MAX_PATH, base);
    const std::wstring folder = std::wstring(base) + prefix + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                std::to_wstring(::GetTickCount64());
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

inline void removeBenchFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") ::DeleteFileW((folder + L"\\" + name).c_str());
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(folder.c_str());
}

// `count` distinct cover files (each its own colour) named 0.jpg, 1.jpg, … in `folder`,
// full-screen ones unless a size is given.
inline std::vector<std::wstring> writeCovers(const std::wstring& folder, int count, int width = kCoverWidth,
                                             int height = kCoverHeight) {
    std::vector<std::wstring> paths;
    for (int i = 0; i < count; ++i) {
        const std::wstring path = folder + L"\\" + std::to_wstring(i) + L".jpg";
        replaceFileAtomically(path, solidBmp(width, height, static_cast<std::uint8_t>(i * 37),
                                             static_cast<std::uint8_t>(i * 11), static_cast<std::uint8_t>(255 - i)));
        paths.push_back(path);
    }
    return paths;
}

// Runs `executable` with `arguments` and waits for it; its standard output is this one's.
inline DWORD runAndWait(const std::wstring& executable, const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + executable + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
        std::printf("cannot start %ls\n", executable.c_str());
        return 1;
    }
    ::WaitForSingleObject(info.hProcess, INFINITE);
    DWORD exitCode = 1;
    ::GetExitCodeProcess(info.hProcess, &exitCode);
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
    return exitCode;
}

inline std::wstring ownPath() {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return self;
}

// The build folder: the benchmarks live in its bench\ folder, the program beside it.
inline std::wstring buildFolder() {
    std::wstring folder = ownPath();
    folder.resize(folder.find_last_of(L'\\'));            // …\bench
    return folder.substr(0, folder.find_last_of(L'\\'));
}

// MainWindow created and shown, as the user sees it, with the program's globals fresh.
inline void showMainWindow(MainWindow& window) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    initGlobals();
    window.create();
    window.setVisible(true);
}
