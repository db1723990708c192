// The program's CPU time per minute while its wallpaper plays one clip on the primary
// monitor alone and on every monitor of two (goal: two at most 1.2 times one, in the same
// run), and beside them two separate players of the same clip, one per monitor, as a
// wallpaper program that runs a player per screen plays it: two engines in this process,
// each decoding the clip into a video window of its own in the shell's host. Needs two
// monitors; under Wine bench/screens_cpu.sh makes them and runs this.
//
//   screens_cpu_win [--seconds=30] [--clip=D:\videos\wallpaper.mp4]

#include "cover_files_win.h"
#include "desktop_host_win.h"
#include "program_cpu_win.h"
#include "program_run_win.h"
#include "app/main_window.h"
#include "desktop/wallpaper_host.h"
#include "desktop/wallpaper_screens.h"
#include "e2e/process_helpers.h"
#include "engine/aplayer.h"
#include "support/all_monitors_ini.h"
#include "support/test_data.h"

#include <optional>
#include <vector>

namespace {

constexpr DWORD kSettleMs = ProgramRun::kSettleMs;

struct Figure {
    std::optional<double> cpuMsPerMinute;
    std::optional<double> framesPerSecond;  // the frames the player drew, from the program's trace
};

// The program with its wallpaper on the primary monitor alone or on every monitor.
Figure measureProgram(const std::string& clip, bool allMonitors, int seconds) {
    const std::wstring folder = prepareProgramFolder(L"zephyr-screens-", clip);
    replaceFileAtomically(folder + L"\\rovedurarazi.ini", allMonitorsSettingsFile(allMonitors));
    Figure figure;
    {
        ProgramRun program(folder);
        if (program.started()) {
            figure.cpuMsPerMinute = cpuMsPerMinute(program.cpu(), seconds);
            if (!program.measuredWhilePlaying()) figure.cpuMsPerMinute.reset();
            if (!figure.cpuMsPerMinute) program.printTrace();
        }
    }
    // The player writes its frames to the trace when the program's exit lets it go.
    figure.framesPerSecond = framesPerSecondInTrace(readWholeFile(folder + L"\\zephyrdesk.log"));
    removeBenchFolder(folder);
    return figure;
}

// Two engines in this process, each playing the clip in its own window on its own monitor.
std::optional<double> measureSeparatePlayers(const std::string& clip, int seconds) {
    const HWND host = findWallpaperWorker();
    if (!host) {
        std::printf("no wallpaper host for the separate players\n");
        return std::nullopt;
    }
    std::vector<APlayerHandle> players;
    for (const RECT& screen : screensInHost(host, currentWallpaperScreens(true))) {
        const APlayerHandle player = APlayer_Create(host, screen.left, screen.top, screen.right - screen.left,
                                                    screen.bottom - screen.top, 0, 0, 0, 0, 0, 0, 0, 0);
        if (!player) continue;
        APlayer_OpenA(player, clip.c_str());
        players.push_back(player);
    }
    std::optional<double> figure;
    runMessageLoopFor(kSettleMs);
    bool playing = players.size() >= 2;
    for (APlayerHandle player : players) playing = playing && APlayer_GetState(player) == APLAYER_PLAYING;
    if (playing) {
        const double before = processCpuMs();
        const ULONGLONG start = ::GetTickCount64();
        runMessageLoopFor(static_cast<DWORD>(seconds) * 1000);
        const double minutes = static_cast<double>(::GetTickCount64() - start) / 60000.0;
        figure = (processCpuMs() - before) / minutes;
    } else {
        std::printf("the separate players did not both play\n");
    }
    for (APlayerHandle player : players) APlayer_Destroy(player);
    APlayer_WaitForShutdowns(5000);
    return figure;
}

void printFigure(const char* what, std::optional<double> ms, std::optional<double> oneScreen,
                 std::optional<double> framesPerSecond = std::nullopt) {
    if (!ms) {
        std::printf("%-44s no figure\n", what);
        return;
    }
    std::printf("%-44s %8.0f ms cpu per minute (%6.2f %% of one processor)", what, *ms, *ms / 600.0);
    if (oneScreen && *oneScreen > 0) std::printf(", %.2f x one monitor", *ms / *oneScreen);
    if (framesPerSecond) std::printf(", %.1f frames drawn a second", *framesPerSecond);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main() {
    const int seconds = std::max(5, _wtoi(option(L"seconds", L"30").c_str()));
    const std::string clip = narrowToAnsi(option(L"clip", widenAnsi(testDataPath("solid_blue_160x90_12s.mp4"))));
    if (currentWallpaperScreens(true).size() < 2) {
        std::printf("one monitor here: the figures need two\n");
        return 1;
    }
    // On Windows the system's own shell; under Wine devshell in the Windows 10 layout.
    BenchDesktop desktop;
    if (!desktop.start(kDevShellLayouts[1])) return 1;

    const Figure one = measureProgram(clip, false, seconds);
    const Figure two = measureProgram(clip, true, seconds);
    const std::optional<double> separate = measureSeparatePlayers(clip, seconds);
    std::printf("%d s per figure\n", seconds);
    printFigure("the program, primary monitor alone:", one.cpuMsPerMinute, one.cpuMsPerMinute, one.framesPerSecond);
    printFigure("the program, both monitors (one decoder):", two.cpuMsPerMinute, one.cpuMsPerMinute,
                two.framesPerSecond);
    printFigure("two separate players, one per monitor:", separate, one.cpuMsPerMinute);
    std::printf("goal: both monitors <= 1.2 x one monitor\n");
    std::fflush(stdout);
    return one.cpuMsPerMinute && two.cpuMsPerMinute && separate ? 0 : 1;
}
