// The real program playing many short videos one after another must not grow by more
// handles or threads per video than bare MFPlay does, measured in the same test: a
// leak of what each video's player leaves behind shows here within a minute.

#include "app/main_window.h"
#include "e2e/program_folder.h"
#include "e2e/stand_in_shell.h"
#include "support/process_counts.h"
#include "support/soak_run.h"
#include "support/test_data.h"
#include "util/ansi_text.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace {

constexpr int kVideos = 40;             // of one second each
constexpr int kWarmupVideos = 5;        // the first ones set up what stays for good
constexpr int kFloorVideos = 15;
constexpr int kFloorWarmupVideos = 3;
constexpr DWORD kVideoTimeoutMs = 10000;  // per video waited for
// Counts wander a little by themselves (a closing thread still running, a handle of the
// system's): growth within this much is no growth.
constexpr double kThreadSlack = 6;
constexpr double kHandleSlack = 40;

// Bare MFPlay with a new player for each file (the pattern the engine uses), run by the
// soak benchmark in a process of its own.
std::optional<ProcessCounts> measureFloor(const std::wstring& clip) {
    wchar_t benchmark[MAX_PATH * 2]{};
    ::GetFullPathNameW(SOAK_BENCHMARK_EXE_PATH_W, static_cast<DWORD>(std::size(benchmark)), benchmark, nullptr);
    SoakOptions options;
    options.pattern = L"new-player";
    options.count = kFloorVideos;
    options.warmup = kFloorWarmupVideos;
    options.clip = clip;
    options.width = 320;
    options.height = 180;
    const std::optional<SoakRun> run = runSoakInChild(benchmark, options);
    if (!run || run->finished != kFloorVideos) return std::nullopt;
    return run->perVideoAfter(kFloorWarmupVideos);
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
    std::vector<std::string> library;
    for (int i = 1; i <= kVideos; ++i) {
        folder.writeFile(clipTitle(i) + L".mp4", clipBytes);
        library.push_back(narrowToAnsi(folder.file(clipTitle(i) + L".mp4")));
    }
    folder.writeLibrary(library);

    const std::optional<ProcessCounts> ofFloor = measureFloor(folder.file(clipTitle(1) + L".mp4"));
    ASSERT_TRUE(ofFloor) << "bare MFPlay did not play its videos";

    std::optional<ChildProcess> shell = startStandInShell();
    ASSERT_TRUE(shell);
    std::optional<ChildProcess> program = folder.startProgram();
    ASSERT_TRUE(program);
    const HWND mainWindow = findMainWindow();
    // A title names the video just opened: when it names video n + 1, n have ended.
    const auto countsOnceEnded = [&](int videos) -> std::optional<ProcessCounts> {
        if (!waitUntil([&] { return windowText(mainWindow) == clipTitle(videos + 1); }, kVideoTimeoutMs * kVideos)) {
            return std::nullopt;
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
                grown.handles / measured, grown.threads / measured, ofFloor->handles, ofFloor->threads);
    EXPECT_LE(grown.threads, ofFloor->threads * measured + kThreadSlack);
    EXPECT_LE(grown.handles, ofFloor->handles * measured + kHandleSlack);

    ::PostMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(MainWindow::kExitCommand, 0), 0);
    EXPECT_EQ(program->waitForExit(kVideoTimeoutMs), 0u);
}

}  // namespace
