// The real program playing many short videos one after another must not grow by more
// handles or threads per video than bare MFPlay does, measured in the same test: a
// leak of what each video's player leaves behind shows here within a minute.

#include "app/main_window.h"
#include "e2e/program_folder.h"
#include "e2e/stand_in_shell.h"
#include "support/process_counts.h"
#include "support/engine_waits.h"
#include "support/soak_run.h"
#include "support/test_data.h"
#include "util/ansi_text.h"
#include "util/file_io.h"
#include "util/trace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace {

constexpr int kVideos = 40;             // of one second each
constexpr int kWarmupVideos = 5;        // the first ones set up what stays for good
constexpr int kFloorVideos = 15;
constexpr int kFloorWarmupVideos = 3;
constexpr DWORD kVideoTimeoutMs = videoEndWaitMs(1000);  // for one video to give way to the next
// Counts wander a little by themselves (a closing thread still running, a handle of the
// system's): growth within this much is no growth.
constexpr double kThreadSlack = 6;
constexpr double kHandleSlack = 40;

// Under Wine 8 a bare MFPlay player's shut-down deadlocks in the video renderer now and
// then (about one in three hundred), after which no file opens: no floor to compare with.
constexpr char kWineHangSkip[] = "bare MFPlay hung in its video renderer (Wine 8): no floor figures";

// Bare MFPlay with a new player for each file (the pattern the engine uses), run by the
// soak benchmark in a process of its own.
std::optional<SoakRun> measureFloor(const std::wstring& clip) {
    wchar_t benchmark[MAX_PATH * 2]{};
    ::GetFullPathNameW(SOAK_BENCHMARK_EXE_PATH_W, static_cast<DWORD>(std::size(benchmark)), benchmark, nullptr);
    SoakOptions options;
    options.pattern = L"new-player";
    options.count = kFloorVideos;
    options.warmup = kFloorWarmupVideos;
    options.clip = clip;
    options.width = 320;
    options.height = 180;
    return runSoakInChild(benchmark, options);
}

// The number of the clip a title names ("clip07" is 7), or 0.
int titleNumber(const std::wstring& title) {
    return title.size() == 6 && title.rfind(L"clip", 0) == 0 ? _wtoi(title.c_str() + 4) : 0;
}

std::wstring clipTitle(int number) {
    wchar_t name[16];
    std::swprintf(name, 16, L"clip%02d", number);
    return name;
}

TEST(PlaybackSoak, TheProgramGrowsNoFasterThanBareMfplayPerVideo) {
    const std::string clipBytes = readWholeFile(widenAnsi(testDataPath("solid_teal_160x90_1s.mp4")));
    ASSERT_FALSE(clipBytes.empty());
    ProgramFolder folder;
    folder.writeFile(kTraceFileName, "");  // the program keeps its diagnostic trace there
    std::vector<std::string> library;
    for (int i = 1; i <= kVideos; ++i) {
        folder.writeFile(clipTitle(i) + L".mp4", clipBytes);
        library.push_back(narrowToAnsi(folder.file(clipTitle(i) + L".mp4")));
    }
    folder.writeLibrary(library);

    const std::optional<SoakRun> floorRun = measureFloor(folder.file(clipTitle(1) + L".mp4"));
    ASSERT_TRUE(floorRun) << "the soak benchmark did not run";
    if (floorRun->finished <= kFloorWarmupVideos && floorRun->unfinished > 0) GTEST_SKIP() << kWineHangSkip;
    ASSERT_GT(floorRun->finished, kFloorWarmupVideos);
    const ProcessCounts ofFloor = floorRun->perVideoAfter(kFloorWarmupVideos);

    std::optional<ChildProcess> shell = startStandInShell();
    ASSERT_TRUE(shell);
    std::optional<ChildProcess> program = folder.startProgram();
    ASSERT_TRUE(program);
    const HWND mainWindow = findMainWindow();
    // A title names the video just opened: when it names video n + 1, n have ended. Each
    // one-second video must give way to the next within kVideoTimeoutMs.
    int opened = 1;
    const auto countsOnceEnded = [&](int videos) -> std::optional<ProcessCounts> {
        while (opened < videos + 1) {
            if (!waitUntil([&] { return titleNumber(windowText(mainWindow)) > opened; }, kVideoTimeoutMs)) {
                return std::nullopt;
            }
            opened = titleNumber(windowText(mainWindow));
        }
        return processCounts(program->handle());
    };
    const std::optional<ProcessCounts> afterWarmup = countsOnceEnded(kWarmupVideos);
    ASSERT_TRUE(afterWarmup) << "stuck at " << narrowToAnsi(windowText(mainWindow));
    const int measured = kVideos - 1 - kWarmupVideos;
    const std::optional<ProcessCounts> afterAll = countsOnceEnded(kVideos - 1);
    ASSERT_TRUE(afterAll) << "stuck at " << narrowToAnsi(windowText(mainWindow));
    const ProcessCounts grown = *afterAll - *afterWarmup;

    std::printf("per video: program %.2f handles %.2f threads; bare MFPlay %.2f handles %.2f threads\n",
                grown.handles / measured, grown.threads / measured, ofFloor.handles, ofFloor.threads);
    EXPECT_LE(grown.threads, ofFloor.threads * measured + kThreadSlack);
    EXPECT_LE(grown.handles, ofFloor.handles * measured + kHandleSlack);

    ::PostMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(MainWindow::kExitCommand, 0), 0);
    EXPECT_EQ(program->waitForExit(kVideoTimeoutMs), 0u);
}

}  // namespace
