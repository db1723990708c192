// The program's CPU time per minute while its wallpaper plays and while a maximised
// window of another program covers the whole screen, in the same run. Goal: covered
// costs at most 2 % of playing. Starts the built zephyrdesk.exe from a folder of its own
// with a library of the given clip; under Wine it starts the stand-in shell too.
//
//   covered_cpu_win [--seconds=30] [--clip=D:\videos\wallpaper.mp4]

#include "cover_files_win.h"
#include "core/record_file.h"
#include "e2e/process_helpers.h"
#include "process_figures_win.h"
#include "support/test_data.h"
#include "util/ansi_text.h"

#include <optional>

namespace {

constexpr DWORD kStartTimeoutMs = 60000;
// Let start-up, and then the pause, settle before anything is measured.
constexpr DWORD kSettleMs = 3000;

std::wstring buildFolder() {
    std::wstring folder = ownPath();
    folder.resize(folder.find_last_of(L'\\'));            // …\bench
    return folder.substr(0, folder.find_last_of(L'\\'));  // the build folder
}

std::wstring option(const std::wstring& name, const std::wstring& fallback) {
    for (const std::wstring& word : commandLineWords()) {
        if (word.rfind(L"--" + name + L"=", 0) == 0) return word.substr(name.size() + 3);
    }
    return fallback;
}

// CPU time of another process, user and kernel, in milliseconds.
double cpuMsOf(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1.0;
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

// CPU milliseconds the process spends per minute, measured over `seconds`.
double cpuMsPerMinute(HANDLE process, int seconds) {
    const double before = cpuMsOf(process);
    const ULONGLONG start = ::GetTickCount64();
    ::Sleep(static_cast<DWORD>(seconds) * 1000);
    const double elapsedMinutes = static_cast<double>(::GetTickCount64() - start) / 60000.0;
    return (cpuMsOf(process) - before) / elapsedMinutes;
}

std::wstring prepareProgramFolder(const std::string& clip) {
    const std::wstring folder = makeBenchFolder(L"zephyr-covered-");
    ::CopyFileW((buildFolder() + L"\\zephyrdesk.exe").c_str(), (folder + L"\\zephyrdesk.exe").c_str(), FALSE);
    const std::vector<std::wstring> covers = writeCovers(folder, 1);
    replaceFileAtomically(folder + L"\\chengxupeizhishipinwenjian.peizhi",
                          formatRecord(clip, narrowToAnsi(covers[0]), ""));
    return folder;
}

}  // namespace

int main() {
    const int seconds = std::max(5, _wtoi(option(L"seconds", L"30").c_str()));
    const std::string clip = narrowToAnsi(option(L"clip", widenAnsi(testDataPath("solid_blue_160x90_12s.mp4"))));

    std::optional<ChildProcess> shell;
    if (!::FindWindowW(L"Progman", nullptr)) {
        shell = ChildProcess::start(buildFolder() + L"\\tools\\devshell\\devshell.exe");
        if (!shell || !waitForWindow(L"Progman", nullptr, kStartTimeoutMs)) {
            std::printf("no desktop to play on: the stand-in shell did not start\n");
            return 1;
        }
    }
    const std::wstring folder = prepareProgramFolder(clip);
    int result = 1;
    {
        std::optional<ChildProcess> program = ChildProcess::start(folder + L"\\zephyrdesk.exe");
        if (!program || !waitForWindow(L"ZephyrDeskControlPanel", nullptr, kStartTimeoutMs)) {
            std::printf("the program did not start\n");
        } else {
            ::Sleep(kSettleMs);
            const double playing = cpuMsPerMinute(program->handle(), seconds);
            std::optional<ChildProcess> cover =
                ChildProcess::start(buildFolder() + L"\\tests\\cover_window.exe", {L"maximized"});
            if (!cover || !waitForWindow(L"ZephyrDeskTestCover", nullptr, kStartTimeoutMs)) {
                std::printf("the covering window did not open\n");
            } else {
                ::Sleep(kSettleMs);
                const double covered = cpuMsPerMinute(program->handle(), seconds);
                std::printf("cpu per minute while playing: %8.0f ms (%.2f %% of one processor)\n", playing,
                            playing / 600.0);
                std::printf("cpu per minute while covered: %8.0f ms (%.2f %% of one processor)\n", covered,
                            covered / 600.0);
                std::printf("covered / playing: %.2f %% (goal <= 2 %%)\n", playing > 0 ? 100.0 * covered / playing : 0.0);
                result = playing > 0 ? 0 : 1;
            }
        }
    }
    removeBenchFolder(folder);
    std::fflush(stdout);
    return result;
}
