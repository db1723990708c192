#pragma once
// A temporary program folder holding a copy of zephyrdesk.exe, so that each test
// starts the program with files of its own beside it. Removed with the object.

#include "e2e/process_helpers.h"

#include <optional>
#include <string>
#include <vector>

class ProgramFolder {
public:
    // A folder in the temporary directory, or in `base`.
    ProgramFolder();
    explicit ProgramFolder(const std::wstring& base);
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::wstring& path() const { return path_; }
    // The folder's own name, without the folder it is in.
    std::wstring name() const { return path_.substr(path_.find_last_of(L'\\') + 1); }
    std::wstring executable() const { return path_ + L"\\zephyrdesk.exe"; }
    // The watchdog beside the program, as the release ships it; the folder holds the
    // program alone until this puts the watchdog there (the program then runs without).
    void addWatchdog() const;
    std::wstring watchdog() const { return path_ + L"\\zephyrdesk-watchdog.exe"; }
    std::wstring file(const std::wstring& name) const { return path_ + L"\\" + name; }
    // The folder as ANSI text, the way the program writes paths into its files.
    std::string ansiPath() const;

    void writeFile(const std::wstring& name, const std::string& bytes) const;
    // A record file holding these videos in order, with covers numbered from 0.
    void writeLibrary(const std::vector<std::string>& videoPaths) const;

    // The program writes its diagnostic trace into the folder once the file is there;
    // a failed test prints it.
    void keepTrace() const;
    std::string trace() const;
    void printTraceIfFailed() const;

    // Starts the program and waits until its start-up has finished (MainWindow exists
    // and the message loop is idle).
    std::optional<ChildProcess> startProgram() const;

private:
    std::wstring path_;
};

// Starts the program at `executable` and waits as ProgramFolder::startProgram does.
std::optional<ChildProcess> startProgramAt(const std::wstring& executable);

// The record file's bytes for these videos in order, with covers numbered from 0 in the
// folder `programFolder` (ANSI text).
std::string libraryRecords(const std::vector<std::string>& videoPaths, const std::string& programFolder);

// Text in the ANSI code page, as the program writes paths into its files.
std::string ansiText(const std::wstring& text);

// MainWindow of a running program, found by its window class.
HWND findMainWindow();
