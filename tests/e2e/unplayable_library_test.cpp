// The real program with libraries holding videos that cannot be played: it goes on to
// one that plays, and when none does it says so in MainWindow's title and stays idle.

#include "app/main_window.h"
#include "e2e/program_folder.h"
#include "support/dev_shell.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

namespace {

constexpr DWORD kPlayTimeoutMs = 30000;
constexpr DWORD kSettleMs = 3000;

TEST(UnplayableLibrary, ThePlayableVideoPlaysAndAnAllBadLibrarySaysSo) {
    const std::string missing = "Z:\\no\\such\\folder\\gone.mp4";
    const std::string corrupt = testDataPath("not_a_video.mp4");
    // Passed over before it is opened in the 32-bit program; played by the 64-bit one.
    const std::string huge = testDataPath("solid_green_7680x4320_2frames.mp4");
    // Long enough to be still the one playing when the title is read again below.
    const std::string good = testDataPath("solid_blue_160x90_12s.mp4");
    const struct {
        const char* name;
        std::vector<std::string> library;
        std::wstring title;
    } cases[] = {
        {"missing, good", {missing, good}, L"solid_blue_160x90_12s"},
        {"corrupt, good", {corrupt, good}, L"solid_blue_160x90_12s"},
        {"missing, corrupt", {missing, corrupt}, MainWindow::kNothingPlayableTitle},
        {"8K, good", {huge, good}, L"solid_blue_160x90_12s"},
    };
    std::optional<ChildProcess> shell = startDevShell(L"win7");
    ASSERT_TRUE(shell);
    for (const auto& c : cases) {
        ProgramFolder folder;
        folder.keepTrace();
        folder.writeLibrary(c.library);
        std::optional<ChildProcess> program = folder.startProgram();
        ASSERT_TRUE(program) << c.name;
        const HWND mainWindow = findMainWindow();
        EXPECT_TRUE(waitUntil([&] { return windowText(mainWindow) == c.title; }, kPlayTimeoutMs)) << c.name;
        // It stays so: the playable video plays on, and an all-bad library is not tried
        // again.
        ::Sleep(kSettleMs);
        EXPECT_TRUE(windowText(mainWindow) == c.title) << c.name;
        if (c.library.front() == huge && sizeof(void*) == 4) {
            EXPECT_NE(folder.trace().find("7680 x 4320 are too large for a 32-bit process"), std::string::npos)
                << folder.trace();
        }
        ::PostMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(MainWindow::kExitCommand, 0), 0);
        EXPECT_EQ(program->waitForExit(kPlayTimeoutMs), 0u) << c.name;
    }
}

}  // namespace
