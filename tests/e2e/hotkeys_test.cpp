// The three hotkeys of the real program, delivered as Windows delivers a pressed
// combination: WM_HOTKEY posted to MainWindow with the hotkey's id.

#include "app/hotkey_actions.h"
#include "e2e/program_folder.h"
#include "support/dialog_driver.h"
#include "support/dev_shell.h"
#include "support/test_data.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>

namespace {

constexpr DWORD kTimeoutMs = 30000;
// Long enough to tell a paused video from one that went on to its end.
constexpr DWORD kPausedCheckMs = 6000;

class ProgramHotkeysTest : public testing::Test {
protected:
    void SetUp() override {
        folder.writeFile(L"zephyrdesk.log", "");
        // 4 s, then 1 s: while the first is paused the title must stay.
        folder.writeLibrary({testDataPath("stripes_4to1_320x80_4s.mp4"), testDataPath("solid_teal_160x90_1s.mp4")});
        shell = startDevShell(L"win7", folder.file(L"devshell.log"));
        ASSERT_TRUE(shell);
    }
    void TearDown() override {
        if (HasFailure()) std::cout << "trace:\n" << readWholeFile(folder.file(L"zephyrdesk.log")) << "\n";
    }

    void start() {
        program = folder.startProgram();
        ASSERT_TRUE(program);
        mainWindow = findMainWindow();
        ASSERT_TRUE(mainWindow);
    }

    void press(int id) { ::PostMessageW(mainWindow, WM_HOTKEY, id, 0); }

    ProgramFolder folder;
    std::optional<ChildProcess> shell;
    std::optional<ChildProcess> program;
    HWND mainWindow = nullptr;
};

TEST_F(ProgramHotkeysTest, InsertTogglesMainWindowF10PausesAndResumesEndExitsRestoringTheWallpaper) {
    start();
    ASSERT_TRUE(waitUntil([&] { return windowText(mainWindow) == L"stripes_4to1_320x80_4s"; }, kTimeoutMs));
    press(kPlayPauseHotkey);

    press(kShowHideHotkey);
    EXPECT_TRUE(waitUntil([&] { return ::IsWindowVisible(mainWindow) != FALSE; }, kTimeoutMs));
    press(kShowHideHotkey);
    EXPECT_TRUE(waitUntil([&] { return ::IsWindowVisible(mainWindow) == FALSE; }, kTimeoutMs));

    // Paused: the 4 s video does not reach its end, so the next one does not start.
    ::Sleep(kPausedCheckMs);
    EXPECT_EQ(windowText(mainWindow), L"stripes_4to1_320x80_4s");
    press(kPlayPauseHotkey);
    EXPECT_TRUE(waitUntil([&] { return windowText(mainWindow) == L"solid_teal_160x90_1s"; }, kTimeoutMs))
        << "playback did not resume";

    const std::string before = readWholeFile(folder.file(L"devshell.log"));
    press(kExitHotkey);
    EXPECT_EQ(program->waitForExit(kTimeoutMs), 0u);
    const std::string atExit = readWholeFile(folder.file(L"devshell.log")).substr(before.size());
    EXPECT_NE(atExit.find("hide WorkerW"), std::string::npos) << atExit;
    EXPECT_NE(atExit.find("show WorkerW"), std::string::npos) << atExit;
}

TEST_F(ProgramHotkeysTest, ACombinationHeldByAnotherProgramIsLeftOutQuietly) {
    ASSERT_TRUE(::RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT, VK_F10));
    start();
    ASSERT_TRUE(waitUntil([&] { return windowText(mainWindow) == L"stripes_4to1_320x80_4s"; }, kTimeoutMs));
    EXPECT_FALSE(::IsWindowVisible(mainWindow));
    EXPECT_EQ(waitForMessageBox(program->id(), 0), nullptr) << "a message was shown";
    const std::string trace = readWholeFile(folder.file(L"zephyrdesk.log"));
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
