// The real program playing many short videos one after another grows by no thread and
// by little else per video once the first few are behind it: a leak of what each video's
// player leaves behind shows here within a minute. (Bare MFPlay with a new player per
// file, the engine's former player, grew by about 4 threads, 13 handles and 19 MB per
// video here; see bench/playback_soak_win.cpp.)

#include "app/main_window.h"
#include "e2e/program_folder.h"
#include "support/dev_shell.h"
#include "support/process_counts.h"
#include "support/engine_waits.h"
#include "support/test_data.h"
#include "util/ansi_text.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace {

constexpr int kVideos = 40;             // of one second each
constexpr int kWarmupVideos = 5;        // the first ones set up what stays for good
constexpr DWORD kVideoTimeoutMs = videoEndWaitMs(1000);  // for one video to give way to the next
// Counts wander a little by themselves (a closing thread still running, a handle of the
// system's): growth within this much over all the videos is no growth.
constexpr double kThreadSlack = 6;
constexpr double kHandleSlack = 40;
// Under Wine 8 the media engine itself is never freed after its shut-down, and keeps
// its source's GStreamer parser, whose socket pair shows as two handles per video.
constexpr double kHandlesPerVideo = 3;
// Memory wanders more (heaps, caches); a leaked player per video is far more.
constexpr double kPrivateMbPerVideo = 3;

// The number of the clip a title names ("clip07" is 7), or 0.
int titleNumber(const std::wstring& title) {
    return title.size() == 6 && title.rfind(L"clip", 0) == 0 ? _wtoi(title.c_str() + 4) : 0;
}

std::wstring clipTitle(int number) {
    wchar_t name[16];
    std::swprintf(name, 16, L"clip%02d", number);
    return name;
}

TEST(PlaybackSoak, TheProgramGrowsByNoThreadAndLittleElsePerVideo) {
    // Without sound: under Wine every player with a sound track grows until it is shut
    // down (its null sound device), which says nothing of the program.
    const std::string clipBytes = readWholeFile(widenAnsi(testDataPath("solid_teal_160x90_1s_silent.mp4")));
    ASSERT_FALSE(clipBytes.empty());
    ProgramFolder folder;
    std::vector<std::string> library;
    for (int i = 1; i <= kVideos; ++i) {
        folder.writeFile(clipTitle(i) + L".mp4", clipBytes);
        library.push_back(narrowToAnsi(folder.file(clipTitle(i) + L".mp4")));
    }
    folder.writeLibrary(library);

    std::optional<ChildProcess> shell = startDevShell(L"win7");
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

    std::printf("per video: %.2f handles, %.2f threads, %.2f MB private\n", grown.handles / measured,
                grown.threads / measured, grown.privateMb / measured);
    EXPECT_LE(grown.threads, kThreadSlack);
    EXPECT_LE(grown.handles, kHandlesPerVideo * measured + kHandleSlack);
    EXPECT_LE(grown.privateMb, kPrivateMbPerVideo * measured);

    ::PostMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(MainWindow::kExitCommand, 0), 0);
    EXPECT_EQ(program->waitForExit(kVideoTimeoutMs), 0u);
}

}  // namespace
