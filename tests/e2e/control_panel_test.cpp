// The real program's control panel on the stand-in desktop: where it appears, its
// buttons stepping through the library and pausing, the volume kept between runs, and
// the volume box closing on the shell's activation message.

#include "app/main_window.h"
#include "e2e/program_folder.h"
#include "playback/control_panel.h"
#include "support/dev_shell.h"
#include "support/engine_waits.h"
#include "support/test_data.h"
#include "system/panel_placement.h"
#include "system/panel_shell_hook.h"
#include "util/ansi_text.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <optional>
#include <string>

namespace {

constexpr DWORD kTimeoutMs = 20000;

HWND findPanel() { return waitForWindow(ControlPanel::kClassName, nullptr, kTimeoutMs); }

std::wstring playCaption(HWND panel) { return windowText(::GetDlgItem(panel, ControlPanel::kPlayId)); }

void click(HWND panel, int id) { ::PostMessageW(::GetDlgItem(panel, id), BM_CLICK, 0, 0); }

HWND volumeBox(HWND panel) { return ::GetDlgItem(panel, ControlPanel::kVolumeBoxId); }
HWND volumeSlider(HWND panel) { return ::GetDlgItem(volumeBox(panel), ControlPanel::kVolumeSliderId); }

class ControlPanelEndToEndTest : public testing::Test {
protected:
    void SetUp() override {
        // Videos of 12 s, still playing through the steps below; the third a copy under a
        // name of its own.
        const std::string blue = testDataPath("solid_blue_160x90_12s.mp4");
        folder.writeFile(L"third.mp4", readWholeFile(widenAnsi(blue)));
        folder.writeLibrary({blue, testDataPath("solid_magenta_160x90_12s.mp4"), ansiText(folder.file(L"third.mp4"))});
        shell = startDevShell(L"win7");
        ASSERT_TRUE(shell);
    }

    std::optional<DWORD> exitProgram() {
        ::PostMessageW(findMainWindow(), WM_COMMAND, MAKEWPARAM(MainWindow::kExitCommand, 0), 0);
        return program->waitForExit(kTimeoutMs);
    }

    ProgramFolder folder;
    std::optional<ChildProcess> shell;
    std::optional<ChildProcess> program;
};

TEST_F(ControlPanelEndToEndTest, StepsPausesAndKeepsTheVolume) {
    program = folder.startProgram();
    ASSERT_TRUE(program);
    const HWND mainWindow = findMainWindow();
    const HWND panel = findPanel();
    ASSERT_TRUE(panel);

    // Shown at once, in the bottom-right corner, its bottom edge on the taskbar that the
    // shell reports (Wine's: one pixel high at the bottom, auto-hidden).
    const std::optional<PixelRect> taskbar = taskbarRect();
    ASSERT_TRUE(taskbar);
    RECT r{};
    EXPECT_TRUE(waitUntil(
        [&] {
            ::GetWindowRect(panel, &r);
            return ::IsWindowVisible(panel) && r.right == ::GetSystemMetrics(SM_CXSCREEN) &&
                   r.bottom == ::GetSystemMetrics(SM_CYSCREEN) - taskbar->height();
        },
        kTimeoutMs))
        << "at " << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom;
    EXPECT_EQ(r.bottom - r.top, 192);

    // The first video plays; the button offers to pause it, and then to play it again.
    EXPECT_TRUE(waitUntil([&] { return playCaption(panel) == L"暂停"; }, kEngineOpenWaitMs)) << playCaption(panel).size();
    EXPECT_TRUE(waitUntil([&] { return windowText(mainWindow) == L"solid_blue_160x90_12s"; }, kTimeoutMs));
    click(panel, ControlPanel::kPlayId);
    EXPECT_TRUE(waitUntil([&] { return playCaption(panel) == L"播放"; }, kTimeoutMs));
    click(panel, ControlPanel::kPlayId);
    EXPECT_TRUE(waitUntil([&] { return playCaption(panel) == L"暂停"; }, kTimeoutMs));

    // Next and previous step through the library, wrapping at its ends.
    click(panel, ControlPanel::kNextId);
    EXPECT_TRUE(waitUntil([&] { return windowText(mainWindow) == L"solid_magenta_160x90_12s"; }, kTimeoutMs));
    click(panel, ControlPanel::kPreviousId);
    click(panel, ControlPanel::kPreviousId);
    EXPECT_TRUE(waitUntil([&] { return windowText(mainWindow) == L"third"; }, kTimeoutMs));

    // The volume key opens the box; the slider starts at 1 (volume 100), and one step
    // down stores 99.
    const HWND box = volumeBox(panel);
    EXPECT_FALSE(::IsWindowVisible(box));
    click(panel, ControlPanel::kVolumeKeyId);
    EXPECT_TRUE(waitUntil([&] { return ::IsWindowVisible(box) != FALSE; }, kTimeoutMs));
    EXPECT_EQ(::SendMessageW(volumeSlider(panel), TBM_GETPOS, 0, 0), 1);
    ::PostMessageW(volumeSlider(panel), WM_KEYDOWN, VK_DOWN, 0);
    const std::wstring settings = folder.file(L"rovedurarazi.ini");
    EXPECT_TRUE(waitUntil([&] { return readWholeFile(settings).find("=99\r\n") != std::string::npos; }, kTimeoutMs))
        << readWholeFile(settings);

    // Another window activated: the shell tells the panel, which closes the box.
    ::PostMessageW(panel, shellHookMessage(), HSHELL_RUDEAPPACTIVATED,
                   reinterpret_cast<LPARAM>(::FindWindowW(L"Progman", nullptr)));
    EXPECT_TRUE(waitUntil([&] { return !::IsWindowVisible(box); }, kTimeoutMs));

    // The next run reads the volume back.
    EXPECT_EQ(exitProgram(), 0u);
    program = folder.startProgram();
    ASSERT_TRUE(program);
    const HWND restarted = findPanel();
    ASSERT_TRUE(restarted);
    EXPECT_TRUE(waitUntil([&] { return ::SendMessageW(volumeSlider(restarted), TBM_GETPOS, 0, 0) == 2; }, kTimeoutMs));
    EXPECT_EQ(exitProgram(), 0u);
}

}  // namespace
