// The three hotkeys of the real program, delivered as Windows delivers a pressed
// combination: WM_HOTKEY posted to MainWindow with the hotkey's id.

#include "app/hotkey_actions.h"
#include "e2e/program_folder.h"
#include "support/dialog_driver.h"
#include "support/dev_shell.h"
#include "playback/control_panel.h"
#include "support/engine_waits.h"
#include "support/test_data.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr DWORD kTimeoutMs = 30000;

// The control panel's play button: it offers to play once the engine has paused.
std::wstring playCaption() {
    // The panel is looked up anew on each call, so a wait can begin polling before the program has
    // created it.
    return windowText(::GetDlgItem(::FindWindowW(ControlPanel::kClassName, nullptr), ControlPanel::kPlayId));
}

class ProgramHotkeysTest : public testing::Test {
protected:
    void SetUp() override {
        folder.keepTrace();
        // The first still plays when it is paused; its end is followed once it goes on.
        folder.writeLibrary({testDataPath("solid_blue_160x90_12s.mp4"), testDataPath("solid_teal_160x90_1s.mp4")});
        shell = startDevShell(L"win7", folder.file(L"devshell.log"));
        ASSERT_TRUE(shell);
    }
    // Runs before the members are destroyed, so the folder and its trace are still there to print.
    void TearDown() override {
        folder.printTraceIfFailed();
    }

    void start() {
        program = folder.startProgram();
        ASSERT_TRUE(program);
        mainWindow = findMainWindow();
        ASSERT_TRUE(mainWindow);
    }

    // Only the id tells the presses apart: lParam, where Windows puts the modifiers and the key,
    // stays 0.
    void press(int id) { ::PostMessageW(mainWindow, WM_HOTKEY, id, 0); }

    // Members are destroyed in reverse order, so the folder outlasts the objects for the two
    // processes that use its files.
    ProgramFolder folder;
    std::optional<ChildProcess> shell;
    std::optional<ChildProcess> program;
    HWND mainWindow = nullptr;
};

TEST_F(ProgramHotkeysTest, InsertTogglesMainWindowF10PausesAndResumesEndExitsRestoringTheWallpaper) {
    start();
    ASSERT_TRUE(waitUntil([&] { return playCaption() == L"暂停"; }, kEngineOpenWaitMs)) << "the first video does not play";
    EXPECT_EQ(windowText(mainWindow), L"solid_blue_160x90_12s");
    // Pausing here keeps the 12 s clip from ending while the window is toggled, so the title
    // checked afterwards must still be the first video's.
    press(kPlayPauseHotkey);
    EXPECT_TRUE(waitUntil([&] { return playCaption() == L"播放"; }, kTimeoutMs)) << "the video was not paused";

    press(kShowHideHotkey);
    EXPECT_TRUE(waitUntil([&] { return ::IsWindowVisible(mainWindow) != FALSE; }, kTimeoutMs));
    press(kShowHideHotkey);
    EXPECT_TRUE(waitUntil([&] { return ::IsWindowVisible(mainWindow) == FALSE; }, kTimeoutMs));

    // Going on, the video plays to its end and the next one starts.
    EXPECT_EQ(windowText(mainWindow), L"solid_blue_160x90_12s");
    press(kPlayPauseHotkey);
    EXPECT_TRUE(waitUntil([&] { return playCaption() == L"暂停"; }, kTimeoutMs)) << "playback did not resume";
    EXPECT_TRUE(waitUntil([&] { return windowText(mainWindow) == L"solid_teal_160x90_1s"; }, videoEndWaitMs(kLongClipMs)))
        << "the end of the video was not followed";

    // The log already holds what was written up to now. Its length is cut off the later reading,
    // so that a hide or show from before the exit cannot satisfy the checks.
    const std::string before = readWholeFile(folder.file(L"devshell.log"));
    press(kExitHotkey);
    EXPECT_EQ(program->waitForExit(kTimeoutMs), 0u);
    const std::string atExit = readWholeFile(folder.file(L"devshell.log")).substr(before.size());
    EXPECT_NE(atExit.find("hide WorkerW"), std::string::npos) << atExit;
    EXPECT_NE(atExit.find("show WorkerW"), std::string::npos) << atExit;
}

TEST_F(ProgramHotkeysTest, ACombinationHeldByAnotherProgramIsLeftOutQuietly) {
    // Windows gives a combination to one holder at a time, so it must be taken before the program
    // starts for the program's own registration to fail. The 1 is this thread's id for it and is
    // unrelated to the program's ids.
    ASSERT_TRUE(::RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT, VK_F10));
    start();
    // Waiting for the video's title first means the program is well into its start when the
    // window, message box and trace are checked.
    ASSERT_TRUE(waitUntil([&] { return windowText(mainWindow) == L"solid_blue_160x90_12s"; }, kTimeoutMs));
    EXPECT_FALSE(::IsWindowVisible(mainWindow));
    EXPECT_EQ(waitForMessageBox(program->id(), 0), nullptr) << "a message was shown";
    const std::string trace = folder.trace();
    // The trace has to name the refused id 2 and must not name id 1, so a failure of the wrong
    // hotkey is caught as well.
    EXPECT_NE(trace.find("RegisterHotKey id 2"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("RegisterHotKey id 1"), std::string::npos) << trace;

    // The other two work.
    press(kShowHideHotkey);
    EXPECT_TRUE(waitUntil([&] { return ::IsWindowVisible(mainWindow) != FALSE; }, kTimeoutMs));
    press(kExitHotkey);
    EXPECT_EQ(program->waitForExit(kTimeoutMs), 0u);
    ::UnregisterHotKey(nullptr, 1);
}

}  // namespace
