// The program takes the focus from nobody, on each stand-in desktop layout: started while
// the user works in another program's window, that window keeps the focus; MainWindow,
// asked for by its hotkey, comes to the front; and an add given up at the open-file dialog
// or at the cover window hands the focus back to MainWindow. The shell's desktop windows
// never get the focus and never rise above the program's windows.

#include "app/hotkey_actions.h"
#include "app/main_window.h"
#include "e2e/desktop_windows.h"
#include "e2e/program_folder.h"
#include "library/cover_capture_window.h"
#include "playback/control_panel.h"
#include "support/dialog_driver.h"
#include "support/screen_colour.h"
#include "support/test_data.h"
#include "support/wine_app_version.h"
#include "util/ansi_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr DWORD kTimeoutMs = 20000;
// Long enough for a change of the focus that follows a step to have happened.
constexpr DWORD kSettleMs = 2000;

// The middle of MainWindow's title bar, between the top and the bottom of its gradient.
constexpr Rgb kTitleBarColour{30, 46, 74};

// The foreground window's class, and that of the window with the keyboard focus in it.
std::string foregroundName() {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof(thread);
    ::GetGUIThreadInfo(0, &thread);
    return classNameOf(::GetForegroundWindow()) + " (focus in " + classNameOf(thread.hwndFocus) + ")";
}

class FocusTest : public testing::TestWithParam<DevShellLayout> {
protected:
    void SetUp() override {
        folder.keepTrace();
        folder.writeLibrary({testDataPath("solid_blue_160x90_12s.mp4")});
        // Windows 7 is the prefix's own: Wine 8 told "win7" for one program reports a
        // server (Windows Server 2008 R2), which attaches as Windows 10 does.
        if (std::wstring(GetParam().name) != L"win7") {
            version.emplace(L"zephyrdesk.exe", GetParam().reportedWindows);
            ASSERT_TRUE(version->set());
        }
        shell = startDevShell(GetParam().name);
        ASSERT_TRUE(shell);
    }

    void TearDown() override { folder.printTraceIfFailed(); }

    // The engine's window is in its host; the refresh of the shell's worker follows it at
    // once, in the same turn of the program's message loop.
    void waitForWallpaper() {
        const HWND host = expectedHost(GetParam().name, findProgman());
        ASSERT_TRUE(host);
        EXPECT_TRUE(waitUntil([&] { return ::FindWindowExW(host, nullptr, kVideoWindowClass, nullptr) != nullptr; },
                              kTimeoutMs))
            << "no video window in the host; found: " << videoWindowsFound();
    }

    // MainWindow is in the foreground, stays there, and no shell window lies above it or
    // above the control panel.
    void expectMainWindowInFront(const char* after) {
        EXPECT_TRUE(waitUntil([&] { return ::GetForegroundWindow() == mainWindow; }, kTimeoutMs))
            << after << ": the foreground window is of class " << foregroundName();
        EXPECT_TRUE(heldFor([&] { return ::GetForegroundWindow() == mainWindow; }, kSettleMs))
            << after << ": the focus went on to a window of class " << foregroundName();
        EXPECT_EQ(shellWindowAbove(mainWindow), nullptr)
            << after << ": a " << classNameOf(shellWindowAbove(mainWindow)) << " lies above MainWindow";
        // Under Wine the window list and the screen can differ: MainWindow is also seen.
        const Rgb title = windowPixel(mainWindow, 0.6, 0.01);
        EXPECT_TRUE(isNear(title, kTitleBarColour, 16))
            << after << ": MainWindow's title bar shows " << title.red << "," << title.green << "," << title.blue;
        EXPECT_EQ(shellWindowAbove(panel), nullptr)
            << after << ": a " << classNameOf(shellWindowAbove(panel)) << " lies above the control panel";
    }

    void askToAdd() { ::PostMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(MainWindow::kAddVideoCommand, 0), 0); }

    ProgramFolder folder;
    std::optional<ScopedWineAppVersion> version;
    std::optional<ChildProcess> shell;
    std::optional<ChildProcess> program;
    HWND mainWindow = nullptr;
    HWND panel = nullptr;
};

// At logon, by its autostart, the program starts while the user already works.
TEST_P(FocusTest, StartsInTheBackgroundAndGivesTheFocusBackAfterAnAddGivenUp) {
    std::optional<ChildProcess> other = ChildProcess::start(COVER_WINDOW_EXE_W, {L"100", L"100", L"400", L"300"});
    ASSERT_TRUE(other);
    const HWND typing = waitForWindow(L"ZephyrDeskTestCover", nullptr, kTimeoutMs);
    ASSERT_TRUE(typing);
    ::SetForegroundWindow(typing);
    ASSERT_TRUE(waitUntil([&] { return ::GetForegroundWindow() == typing; }, kTimeoutMs));

    program = folder.startProgram();
    ASSERT_TRUE(program);
    mainWindow = findMainWindow();
    panel = waitForWindow(ControlPanel::kClassName, nullptr, kTimeoutMs);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(::IsWindowVisible(panel));
    waitForWallpaper();
    EXPECT_TRUE(heldFor([&] { return ::GetForegroundWindow() == typing; }, kSettleMs))
        << "at start the focus went to a window of class " << foregroundName();
    EXPECT_EQ(shellWindowAbove(typing), nullptr)
        << "a " << classNameOf(shellWindowAbove(typing)) << " lies above the user's window";

    // Asked for by its hotkey, MainWindow does come to the front.
    ::PostMessageW(mainWindow, WM_HOTKEY, kShowHideHotkey, MAKELPARAM(MOD_CONTROL | MOD_ALT, VK_INSERT));
    expectMainWindowInFront("shown by the hotkey");

    askToAdd();
    const HWND dialog = waitForFileDialog(program->id(), kTimeoutMs);
    ASSERT_TRUE(dialog) << "no open-file dialog";
    pressDialogButton(dialog, IDCANCEL);
    ASSERT_TRUE(waitUntil([&] { return !::IsWindow(dialog); }, kTimeoutMs));
    expectMainWindowInFront("the open-file dialog cancelled");

    askToAdd();
    const HWND chooser = waitForFileDialog(program->id(), kTimeoutMs);
    ASSERT_TRUE(chooser) << "no open-file dialog";
    chooseFileInDialog(chooser, widenAnsi(testDataPath("solid_teal_160x90_1s.mp4")));
    // Once its player is there, the cover window has the keyboard, and Esc gives it up.
    HWND cover = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            cover = ::FindWindowW(CoverCaptureWindow::kClassName, nullptr);
            return cover && ownedVideoWindow(cover);
        },
        kTimeoutMs));
    EXPECT_EQ(::GetForegroundWindow(), cover) << "the foreground window is " << foregroundName();
    pressKey(VK_ESCAPE);
    ASSERT_TRUE(waitUntil([&] { return !::IsWindow(cover); }, kTimeoutMs))
        << "Esc did not close the cover window; the foreground window is " << foregroundName();
    expectMainWindowInFront("the cover window cancelled");

    ::PostMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(MainWindow::kExitCommand, 0), 0);
    EXPECT_EQ(program->waitForExit(kTimeoutMs), 0u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FocusTest, testing::ValuesIn(kDevShellLayouts),
                         [](const testing::TestParamInfo<DevShellLayout>& info) {
                             return devShellLayoutTestName(info.param);
                         });

}  // namespace
