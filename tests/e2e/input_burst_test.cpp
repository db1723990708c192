// Bursts of ordinary input reaching the real program all at once, as when its UI thread
// was busy for a moment: every message is posted before the program handles the first.
// Nothing of it may end the process, stop the wallpaper or make it give up the library.

#include "app/hotkey_actions.h"
#include "app/main_window.h"
#include "e2e/program_folder.h"
#include "playback/control_panel.h"
#include "support/dev_shell.h"
#include "support/engine_waits.h"
#include "support/process_counts.h"
#include "support/screen_colour.h"
#include "support/test_data.h"
#include "util/ansi_text.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr DWORD kTimeoutMs = 30000;
// Long enough for a player the burst left hanging to have crashed or given up.
constexpr DWORD kAfterBurstMs = 5000;

constexpr wchar_t kTealTitle[] = L"solid_teal_160x90_1s";

HWND findPanel() { return waitForWindow(ControlPanel::kClassName, nullptr, kTimeoutMs); }

std::wstring playCaption(HWND panel) { return windowText(::GetDlgItem(panel, ControlPanel::kPlayId)); }

// MainWindow's title for a video: its file name without ".mp4".
std::wstring titleOf(const std::string& path) {
    const std::wstring file = widenAnsi(path.substr(path.find_last_of('\\') + 1));
    return file.substr(0, file.size() - 4);
}

class InputBurstTest : public testing::Test {
protected:
    void SetUp() override {
        folder.keepTrace();
        shell = startDevShell(L"win7");
        ASSERT_TRUE(shell);
    }
    void TearDown() override { folder.printTraceIfFailed(); }

    void start(const std::vector<std::string>& library) {
        folder.writeLibrary(library);
        program = folder.startProgram();
        ASSERT_TRUE(program);
        mainWindow = findMainWindow();
        panel = findPanel();
        ASSERT_TRUE(mainWindow && panel);
        ASSERT_TRUE(waitUntil([&] { return playCaption(panel) == L"暂停"; }, kEngineOpenWaitMs))
            << "the first video does not play";
    }

    // Whether the program stayed up for the whole of `periodMs`.
    bool staysUp(DWORD periodMs) const { return !program->waitForExit(periodMs); }

    ProgramFolder folder;
    std::optional<ChildProcess> shell;
    std::optional<ChildProcess> program;
    HWND mainWindow = nullptr;
    HWND panel = nullptr;
};

TEST_F(InputBurstTest, PlayPauseHotkeysAllAtOnceEndWhereTheLastOneSaid) {
    // The first still plays after the burst; its end is followed by the second.
    start({testDataPath("solid_blue_160x90_12s.mp4"), testDataPath("solid_teal_160x90_1s.mp4")});
    const struct {
        int presses;
        const wchar_t* caption;  // what the play button offers afterwards
    } bursts[] = {{16, L"暂停"}, {7, L"播放"}, {9, L"暂停"}};
    for (const auto& burst : bursts) {
        for (int press = 0; press < burst.presses; ++press) {
            ::PostMessageW(mainWindow, WM_HOTKEY, kPlayPauseHotkey, 0);
        }
        ASSERT_TRUE(staysUp(kAfterBurstMs)) << "the program ended after " << burst.presses << " presses";
        EXPECT_TRUE(waitUntil([&] { return playCaption(panel) == burst.caption; }, kTimeoutMs))
            << burst.presses << " presses: " << playCaption(panel);
    }
    // It plays on: the end of the video leads to the next one.
    EXPECT_TRUE(waitUntil([&] { return windowText(mainWindow) == kTealTitle; }, videoEndWaitMs(kLongClipMs)))
        << windowText(mainWindow);
    EXPECT_TRUE(program->running());
}

TEST_F(InputBurstTest, BurstsOfNextLeaveOneVideoPlayingAndNoPlayersBehind) {
    // Three videos of 12 s under names of their own, still playing while a burst is
    // checked; without sound, so that a playing player's threads stay as they are (under
    // Wine one with a sound track grows until it is shut down).
    const std::string clip = readWholeFile(widenAnsi(testDataPath("solid_blue_160x90_12s_silent.mp4")));
    std::vector<std::string> library;
    for (const wchar_t* name : {L"first.mp4", L"second.mp4", L"third.mp4"}) {
        folder.writeFile(name, clip);
        library.push_back(ansiText(folder.file(name)));
    }
    start(library);
    const ProcessCounts before = processCounts(program->handle());
    const struct {
        int clicks;
        DWORD gapMs;  // between two clicks; 0: all posted before the program handles one
    } bursts[] = {{20, 0}, {100, 0}, {100, 30}};
    std::size_t index = 0;  // the video playing, from 0
    for (const auto& burst : bursts) {
        for (int click = 0; click < burst.clicks; ++click) {
            ::PostMessageW(::GetDlgItem(panel, ControlPanel::kNextId), BM_CLICK, 0, 0);
            if (burst.gapMs) ::Sleep(burst.gapMs);
        }
        index = (index + static_cast<std::size_t>(burst.clicks)) % library.size();
        const std::wstring expected = titleOf(library[index]);
        ASSERT_TRUE(staysUp(kAfterBurstMs)) << burst.clicks << " clicks";
        EXPECT_TRUE(waitUntil([&] { return windowText(mainWindow) == expected && playCaption(panel) == L"暂停"; },
                              kEngineOpenWaitMs))
            << burst.clicks << " clicks " << burst.gapMs << " ms apart: " << windowText(mainWindow) << ", "
            << playCaption(panel);
    }
    // The players the bursts made have gone with their threads.
    EXPECT_TRUE(waitUntil([&] { return processCounts(program->handle()).threads <= before.threads + 2; }, kTimeoutMs))
        << "threads " << before.threads << " -> " << processCounts(program->handle()).threads;
    const ProcessCounts after = processCounts(program->handle());
    std::printf("bursts of next: working set %.0f -> %.0f MB, threads %.0f -> %.0f\n", before.workingSetMb,
                after.workingSetMb, before.threads, after.threads);
    // The last one plays: its end leads to the next.
    const std::wstring next = titleOf(library[(index + 1) % library.size()]);
    EXPECT_TRUE(waitUntil([&] { return windowText(mainWindow) == next; }, videoEndWaitMs(kLongClipMs)))
        << windowText(mainWindow);
}

TEST_F(InputBurstTest, ShowingAndHidingMainWindowAHundredTimesLeavesTheWallpaperPlaying) {
    // Long enough to be still playing while a burst is checked; the second follows its end.
    start({testDataPath("solid_blue_160x90_12s_silent.mp4"), testDataPath("solid_teal_160x90_1s_silent.mp4")});
    constexpr Rgb kBlue{32, 96, 224};
    const struct {
        int toggles;
        DWORD gapMs;  // 0: all posted before the program handles one
    } bursts[] = {{100, 0}, {100, 50}};
    for (const auto& burst : bursts) {
        for (int toggle = 0; toggle < burst.toggles; ++toggle) {
            ::PostMessageW(mainWindow, WM_HOTKEY, kShowHideHotkey, 0);
            if (burst.gapMs) ::Sleep(burst.gapMs);
        }
        ASSERT_TRUE(staysUp(kAfterBurstMs)) << burst.toggles << " toggles " << burst.gapMs << " ms apart";
        EXPECT_TRUE(waitUntil([&] { return !::IsWindowVisible(mainWindow); }, kTimeoutMs));
        // The wallpaper shows again where MainWindow was: no hole is left.
        RECT bounds{};
        ::GetWindowRect(mainWindow, &bounds);
        const int x = (bounds.left + bounds.right) / 2, y = (bounds.top + bounds.bottom) / 2;
        EXPECT_TRUE(waitUntil([&] { return isNear(screenPixel(x, y), kBlue); }, kTimeoutMs))
            << burst.toggles << " toggles " << burst.gapMs << " ms apart: the desktop where MainWindow was";
    }
    // It plays on: its end leads to the next video.
    EXPECT_TRUE(waitUntil([&] { return windowText(mainWindow) == L"solid_teal_160x90_1s_silent"; },
                          videoEndWaitMs(kLongClipMs)))
        << windowText(mainWindow);
    // And the user's next is carried out: the 12 s one after the 1 s one.
    EXPECT_TRUE(waitUntil([&] { return windowText(mainWindow) == L"solid_blue_160x90_12s_silent"; }, kEngineOpenWaitMs));
    ::PostMessageW(::GetDlgItem(panel, ControlPanel::kNextId), BM_CLICK, 0, 0);
    EXPECT_TRUE(waitUntil([&] { return windowText(mainWindow) == L"solid_teal_160x90_1s_silent"; }, kEngineOpenWaitMs))
        << windowText(mainWindow);
}

}  // namespace
