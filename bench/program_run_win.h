#pragma once
// The built program started for a benchmark from a folder prepared for it
// (prepareProgramFolder): started, waited for, let settle, its CPU time readable, told to
// exit at the end.

#include "program_cpu_win.h"
#include "app/main_window.h"
#include "e2e/process_helpers.h"

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

class ProgramRun {
public:
    static constexpr DWORD kStartTimeoutMs = 60000;
    static constexpr DWORD kSettleMs = 3000;  // start-up and the first frames are not measured
    static constexpr DWORD kExitTimeoutMs = 20000;

    explicit ProgramRun(const std::wstring& folder) : folder_(folder) {
        program_ = ChildProcess::start(folder + L"\\zephyrdesk.exe");
        if (!program_ || !waitForWindow(L"ZephyrDeskControlPanel", nullptr, kStartTimeoutMs)) {
            std::printf("the program did not start\n");
            return;
        }
        ::Sleep(kSettleMs);
        cpu_.emplace(program_->handle(), folder.substr(folder.find_last_of(L'\\') + 1));
    }

    ~ProgramRun() {
        if (!program_) return;
        ::PostMessageW(::FindWindowW(MainWindow::kClassName, nullptr), WM_COMMAND,
                       MAKEWPARAM(MainWindow::kExitCommand, 0), 0);
        program_->waitForExit(kExitTimeoutMs);
    }

    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool started() const { return cpu_.has_value(); }
    ProgramCpu& cpu() { return *cpu_; }

    // Whether the program still runs: one that ended has a CPU time that stands still,
    // which reads as a perfect pause. Says so when it ended.
    bool stillRunning() const {
        if (program_->running()) return true;
        std::printf("the program ended during the measurement (exit code %lu)\n", program_->waitForExit(0).value_or(0));
        return false;
    }

    // Whether the figures taken so far are of a video playing: the program still runs and
    // its title names a video (it does once one is opened, and says so when none plays).
    bool measuredWhilePlaying() const {
        if (!stillRunning()) return false;
        const std::wstring title = windowText(::FindWindowW(MainWindow::kClassName, nullptr));
        if (title == MainWindow::kNothingPlayableTitle || title == L"ZephyrDesk") {
            std::printf("no video played while it was measured\n");
            return false;
        }
        return true;
    }

    // The program's trace, shown when it gave no figures.
    void printTrace() const {
        std::printf("the program's trace:\n%s\n", readWholeFile(folder_ + L"\\zephyrdesk.log").c_str());
    }

private:
    std::wstring folder_;
    std::optional<ChildProcess> program_;
    std::optional<ProgramCpu> cpu_;
};
