// The program's CPU time per minute while its wallpaper plays and while a maximised
// window of another program covers the whole screen: in the first seconds (paused, the
// video held) and once the program has let the hidden video go. Goal: let go costs at
// most 2 % of playing. Starts the built zephyrdesk.exe from a folder of its own with a
// library of the given clip; under Wine once on each of devshell's layouts (Windows 7,
// 10 and 11 24H2, the program told the matching Windows version), in the same run.
//
//   covered_cpu_win [--seconds=30] [--clip=D:\videos\wallpaper.mp4] [--layout=win7|win10|win11]

#include "cover_files_win.h"
#include "desktop_host_win.h"
#include "program_cpu_win.h"
#include "program_run_win.h"
#include "app/main_window.h"
#include "e2e/process_helpers.h"
#include "support/test_data.h"
#include "util/ansi_text.h"

#include <optional>

namespace {

// Once covered, the program pauses at once and lets the video go after 15 s, so the
// covered figure starts after that.
constexpr DWORD kSettleMs = ProgramRun::kSettleMs;
constexpr DWORD kCoveredSettleMs = 20000;
constexpr int kHeldSeconds = 10;

struct Figures {
    double playing = 0, held = 0, letGo = 0;
};

// One run of the program on the desktop there is: playing, then covered by a maximised
// window, first with the video held, then let go. Empty when something did not start.
std::optional<Figures> measure(const std::string& clip, int seconds) {
    const std::wstring folder = prepareProgramFolder(L"zephyr-covered-", clip);
    std::optional<Figures> figures;
    {
        ProgramRun program(folder);
        if (program.started()) {
            const std::optional<double> playing = cpuMsPerMinute(program.cpu(), seconds);
            // A playing figure without a video would make any pause look poor.
            const bool played = program.measuredWhilePlaying();
            std::optional<double> held, letGo;
            std::optional<ChildProcess> cover =
                ChildProcess::start(buildFolder() + L"\\tests\\cover_window.exe", {L"maximized"});
            if (!cover || !waitForWindow(L"ZephyrDeskTestCover", nullptr, ProgramRun::kStartTimeoutMs)) {
                std::printf("the covering window did not open\n");
            } else {
                // The first seconds: paused, the video still held.
                ::Sleep(kSettleMs);
                held = cpuMsPerMinute(program.cpu(), kHeldSeconds);
                ::Sleep(kCoveredSettleMs - kSettleMs - kHeldSeconds * 1000);
                letGo = cpuMsPerMinute(program.cpu(), seconds);
            }
            if (played && playing && held && letGo && program.stillRunning()) {
                figures = Figures{*playing, *held, *letGo};
            }
            if (!figures) program.printTrace();
        }
    }
    removeBenchFolder(folder);
    return figures;
}

void printFigures(const char* layout, const Figures& f) {
    const auto print = [&](const char* what, double ms) {
        std::printf("%-16s cpu per minute %-26s %8.0f ms (%6.2f %% of one processor, %6.2f %% of playing)\n", layout,
                    what, ms, ms / 600.0, f.playing > 0 ? 100.0 * ms / f.playing : 0.0);
    };
    print("while playing:", f.playing);
    print("covered, paused and held:", f.held);
    print("covered, video let go:", f.letGo);
}

}  // namespace

int main() {
    const int seconds = std::max(5, _wtoi(option(L"seconds", L"30").c_str()));
    const std::string clip = narrowToAnsi(option(L"clip", widenAnsi(testDataPath("solid_blue_160x90_12s.mp4"))));

    // On Windows the system's own shell and layout; under Wine each of devshell's.
    const std::wstring onlyLayout = option(L"layout", L"");
    BenchDesktop desktop;
    int failures = 0;
    for (const DevShellLayout& layout : kDevShellLayouts) {
        if (!onlyLayout.empty() && onlyLayout != layout.name) continue;
        const char* name = desktop.systemShell() ? "this Windows" : layout.title;
        std::optional<Figures> figures;
        if (desktop.start(layout)) figures = measure(clip, seconds);
        desktop.stop();
        if (figures && figures->playing > 0) {
            printFigures(name, *figures);
        } else {
            std::printf("%-16s no figures\n", name);
            ++failures;
        }
        std::fflush(stdout);
        if (desktop.systemShell()) break;
    }
    std::printf("goal: covered and let go <= 2 %% of playing; held well below playing\n");
    std::fflush(stdout);
    return failures;
}
