// A library whose first video never finishes opening, as a file on a share that stopped
// answering: the program's windows keep answering while the engine waits for it, the
// next video plays once the engine gives it up, and a shell restart afterwards still
// takes the video into the new desktop.

#include "app/main_window.h"
#include "e2e/desktop_windows.h"
#include "e2e/program_folder.h"
#include "playback/control_panel.h"
#include "support/dev_shell.h"
#include "support/screen_colour.h"
#include "support/stalling_source.h"
#include "support/test_data.h"
#include "support/wine_app_version.h"
#include "util/ansi_text.h"
#include "util/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

// The engine's own open timeout (20 s) and the start of the next video.
constexpr DWORD kNextVideoTimeoutMs = 45000;
constexpr DWORD kWindowTimeoutMs = 20000;
// A window that has not answered in this long hangs; the slowest answer is printed.
constexpr UINT kHangMs = 2000;
constexpr Rgb kBlue{32, 96, 224};

// How long `window` took to answer a message, or kHangMs when it did not.
DWORD answerTimeMs(HWND window) {
    const ULONGLONG start = ::GetTickCount64();
    DWORD_PTR reply = 0;
    if (!::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kHangMs, &reply)) return kHangMs;
    return static_cast<DWORD>(::GetTickCount64() - start);
}

TEST(StalledFile, TheProgramAnswersThroughoutPlaysTheNextVideoAndFollowsAShellRestart) {
    const StallingSource stalling;
    ASSERT_TRUE(stalling.registered());
    ScopedWineAppVersion version(L"zephyrdesk.exe", L"win10");
    ASSERT_TRUE(version.set());
    ProgramFolder folder;
    folder.writeFile(L"on_a_share_that_stopped.stall", "whatever");
    folder.writeLibrary({ansiText(folder.file(L"on_a_share_that_stopped.stall")), testDataPath("solid_blue_160x90_12s.mp4")});

    std::optional<ChildProcess> shell = startDevShell(L"win10");
    ASSERT_TRUE(shell);
    std::optional<ChildProcess> program = folder.startProgram();
    ASSERT_TRUE(program);
    const HWND mainWindow = findMainWindow();
    const HWND panel = ::FindWindowW(ControlPanel::kClassName, nullptr);
    ASSERT_TRUE(panel);
    HWND video = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (video = ::FindWindowExW(ownedWorker(findProgman()), nullptr, kVideoWindowClass, nullptr)) != nullptr; }, kWindowTimeoutMs));
    EXPECT_EQ(windowText(mainWindow), L"on_a_share_that_stopped");

    DWORD slowest = 0;
    const bool nextPlays = waitUntil(
        [&] {
            for (HWND window : {mainWindow, panel, video}) slowest = std::max(slowest, answerTimeMs(window));
            return windowText(mainWindow) == L"solid_blue_160x90_12s";
        },
        kNextVideoTimeoutMs);
    std::printf("slowest answer of the program's windows while the file stalled: %lu ms\n",
                static_cast<unsigned long>(slowest));
    EXPECT_LT(slowest, kHangMs) << "a window of the program stopped answering";
    ASSERT_TRUE(nextPlays) << "the video after the stalled file did not play";
    EXPECT_TRUE(waitUntil([] { return isNear(screenCentrePixel(), kBlue); }, kWindowTimeoutMs));

    // The player of the stalled file may still hang; the shell's restart must not.
    const HWND oldProgman = findProgman();
    auto restart = ChildProcess::start(devShellExecutable(), {L"--restart"});
    ASSERT_TRUE(restart);
    ASSERT_EQ(restart->waitForExit(kWindowTimeoutMs), 0u) << "the shell's restart hung";
    ASSERT_TRUE(waitUntil([&] { return findProgman() && findProgman() != oldProgman; }, kWindowTimeoutMs));
    EXPECT_TRUE(waitUntil(
        [&] { return ::FindWindowExW(ownedWorker(findProgman()), nullptr, kVideoWindowClass, nullptr) != nullptr; },
        kWindowTimeoutMs))
        << videoWindowsFound();
    EXPECT_TRUE(waitUntil([] { return isNear(screenCentrePixel(), kBlue); }, kWindowTimeoutMs));

    ::PostMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(MainWindow::kExitCommand, 0), 0);
    EXPECT_EQ(program->waitForExit(kWindowTimeoutMs), 0u);
}

}  // namespace
