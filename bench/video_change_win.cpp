// What a viewer sees where one video gives way to the next: the screen behind the icons
// read from outside the program every 10 ms while the wallpaper plays a library of two
// solid-colour clips of 4 s (orange, blue) and a library of one clip of 4 s (orange for
// 2 s, then blue) that loops. Prints, for each, the longest time that showed none of the
// clips' colours once the first frame was there, the time from the start of one video to
// the next (the changes into a video's first colour: the clip's length when nothing is
// lost between them), and the program's CPU per second over the first second of a video,
// the seconds after, and its last two seconds (when the next video is made ready). Under
// Wine on devshell's Windows 10 and 11 24H2 layouts, the program told the layout's
// Windows version.
//
//   video_change_win [--cycles=8] [--layout=win10|win11]

#include "desktop_host_win.h"
#include "program_cpu_win.h"
#include "program_run_win.h"
#include "support/colour_timeline.h"
#include "support/test_data.h"
#include "support/video_change_libraries.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kLastSecondsMs = 2000;
constexpr double kFirstSecondMs = 1000;

struct CpuReading {
    double ms;
    double cpuMs;
};

// The program's CPU time at `ms`, between the readings around it.
double cpuAt(const std::vector<CpuReading>& readings, double ms) {
    const auto after = std::lower_bound(readings.begin(), readings.end(), ms,
                                        [](const CpuReading& r, double t) { return r.ms < t; });
    if (after == readings.begin()) return readings.front().cpuMs;
    if (after == readings.end()) return readings.back().cpuMs;
    const CpuReading& before = *(after - 1);
    const double share = (ms - before.ms) / std::max(after->ms - before.ms, 1.0);
    return before.cpuMs + share * (after->cpuMs - before.cpuMs);
}

struct CpuShares {
    double first = 0, middle = 0, last = 0;  // ms of CPU per second
    double whole = 0;                        // ms of CPU per video
    int videos = 0;
};

// Over each whole video, from its start to the next one's.
CpuShares cpuPerVideoPart(const std::vector<double>& starts, const std::vector<CpuReading>& readings) {
    CpuShares shares;
    const auto rate = [&](double from, double to) {
        return to > from ? (cpuAt(readings, to) - cpuAt(readings, from)) * 1000.0 / (to - from) : 0.0;
    };
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const double begin = starts[i - 1], end = starts[i];
        shares.first += rate(begin, begin + kFirstSecondMs);
        shares.middle += rate(begin + kFirstSecondMs, end - kLastSecondsMs);
        shares.last += rate(end - kLastSecondsMs, end);
        shares.whole += cpuAt(readings, end) - cpuAt(readings, begin);
        ++shares.videos;
    }
    if (shares.videos > 0) {
        shares.first /= shares.videos;
        shares.middle /= shares.videos;
        shares.last /= shares.videos;
        shares.whole /= shares.videos;
    }
    return shares;
}

bool measure(const char* layout, const VideoChangeLibrary& library, int cycles) {
    std::vector<std::string> clips;
    for (const char* clip : library.clips) clips.push_back(testDataPath(clip));
    const std::wstring folder = prepareProgramFolder(L"zephyr-change-", clips);
    bool measured = false;
    {
        ProgramRun program(folder);
        if (program.started()) {
            std::vector<CpuReading> readings;
            int sample = 0;
            const POINT centre{::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2};
            const std::vector<ColourSample> samples = sampleScreenColour(
                centre, videoChangeColours(), kVideoChangeSamplePeriodMs,
                static_cast<DWORD>(cycles * kVideoChangeClipMs + kVideoChangeClipMs / 2),
                [&](double ms) {
                    if (sample++ % 5 == 0) readings.push_back({ms, program.cpu().ms()});
                });
            const ColourChanges changes = findColourChanges(samples);
            const std::vector<double> starts = videoStarts(changes, library.colourStartsVideo);
            const std::vector<double> periods = intervalsBetween(starts);
            if (program.measuredWhilePlaying() && changes.firstColourMs >= 0 && !periods.empty()) {
                const auto [shortest, longest] = std::minmax_element(periods.begin(), periods.end());
                const double mean = std::accumulate(periods.begin(), periods.end(), 0.0) / periods.size();
                std::printf("%-16s %-9s longest blank %4.0f ms; %2zu videos, mean period %6.0f ms (%5.0f .. %5.0f) "
                            "for clips of %4.0f ms\n",
                            layout, library.name, changes.longestForeignMs, periods.size(), mean, *shortest, *longest,
                            kVideoChangeClipMs);
                const CpuShares cpu = cpuPerVideoPart(starts, readings);
                if (cpu.videos > 0 && readings.front().cpuMs >= 0) {
                    std::printf("%-16s %-9s cpu ms per second over %d videos: first second %5.0f, then %5.0f, "
                                "last two seconds %5.0f; %5.0f ms per video\n",
                                layout, library.name, cpu.videos, cpu.first, cpu.middle, cpu.last, cpu.whole);
                }
                measured = true;
            } else {
                std::printf("%-16s %-9s no figures: %s\n", layout, library.name,
                            changes.firstColourMs < 0 ? "the clips' colours never showed" : "no video followed another");
                program.printTrace();
            }
            std::fflush(stdout);
        }
    }
    removeBenchFolder(folder);
    return measured;
}

}  // namespace

int main() {
    const int cycles = std::max(3, _wtoi(option(L"cycles", L"8").c_str()));
    const std::wstring onlyLayout = option(L"layout", L"");
    BenchDesktop desktop;
    int failures = 0;
    // Windows 10 and 11 24H2, where most wallpapers play.
    for (const DevShellLayout& layout : {kDevShellLayouts[1], kDevShellLayouts[2]}) {
        if (!onlyLayout.empty() && onlyLayout != layout.name) continue;
        const char* name = desktop.systemShell() ? "this Windows" : layout.title;
        for (const VideoChangeLibrary& library : videoChangeLibraries()) {
            if (!desktop.start(layout) || !measure(name, library, cycles)) ++failures;
            desktop.stop();
        }
        if (desktop.systemShell()) break;
    }
    std::printf("goal: longest blank <= 20 ms; each period within 60 ms of the clip's length\n");
    std::fflush(stdout);
    return failures;
}
