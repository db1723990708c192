// The menu's switches in the real program: starting with Windows switched off and on
// again, and shuffle.

#include "app/autostart.h"
#include "app/main_window.h"
#include "e2e/autostart_probe.h"
#include "e2e/program_folder.h"
#include "support/dev_shell.h"
#include "support/engine_waits.h"
#include "support/test_data.h"
#include "util/ansi_text.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

namespace {

constexpr DWORD kTimeoutMs = 30000;
// GBK bytes of "[程序设置]" and "开机启动", "随机播放".
const std::string kSection = "[\xB3\xCC\xD0\xF2\xC9\xE8\xD6\xC3]";
const std::string kAutostartIniKey = "\xBF\xAA\xBB\xFA\xC6\xF4\xB6\xAF";
const std::string kShuffleKey = "\xCB\xE6\xBB\xFA\xB2\xA5\xB7\xC5";

void choose(UINT command) { ::PostMessageW(findMainWindow(), WM_COMMAND, MAKEWPARAM(command, 0), 0); }

void exitProgram(ChildProcess& program) {
    choose(MainWindow::kExitCommand);
    EXPECT_EQ(program.waitForExit(kTimeoutMs), 0u);
}

class MenuSwitchesTest : public testing::Test {
protected:
    void SetUp() override {
        ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kAutostartKey, kAutostartValueName);
        deleteLogonTask();
        folder.keepTrace();
    }
    void TearDown() override {
        ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kAutostartKey, kAutostartValueName);
        deleteLogonTask();
        folder.printTraceIfFailed();
    }
    std::string settings() const { return readWholeFile(folder.file(L"rovedurarazi.ini")); }

    ProgramFolder folder;
};

TEST_F(MenuSwitchesTest, AutostartSwitchedOffStaysOffAfterARestartAndOnWritesItAgain) {
    folder.writeLibrary({testDataPath("solid_teal_160x90_1s.mp4")});
    std::optional<ChildProcess> program = folder.startProgram();
    ASSERT_TRUE(program);
    const std::wstring quoted = L"\"" + folder.executable() + L"\"";
    ASSERT_TRUE(waitUntil([&] { return autostartValue() == quoted && logonTaskRegistered(); }, kTimeoutMs))
        << "on by default";

    choose(MainWindow::kAutostartCommand);
    EXPECT_TRUE(waitUntil([&] { return !autostartValue() && !logonTaskRegistered(); }, kTimeoutMs));
    EXPECT_TRUE(waitUntil([&] { return settings() == kSection + "\r\n" + kAutostartIniKey + "=0\r\n"; }, kTimeoutMs))
        << settings();
    exitProgram(*program);

    // A later start does not write them again.
    program = folder.startProgram();
    ASSERT_TRUE(program);
    ::SendMessageW(findMainWindow(), WM_NULL, 0, 0);
    EXPECT_FALSE(autostartValue());
    EXPECT_FALSE(logonTaskRegistered());

    // On again writes both at once.
    choose(MainWindow::kAutostartCommand);
    EXPECT_TRUE(waitUntil([&] { return autostartValue() == quoted && logonTaskRegistered(); }, kTimeoutMs));
    EXPECT_EQ(settings(), kSection + "\r\n" + kAutostartIniKey + "=1\r\n");
    exitProgram(*program);
}

// Four clips of a second each, named apart: in shuffle, every one plays once before any
// plays again, round after round, in an order of its own.
TEST_F(MenuSwitchesTest, ShufflePlaysEveryVideoOncePerRound) {
    std::optional<ChildProcess> shell = startDevShell(L"win7");
    ASSERT_TRUE(shell);
    std::vector<std::string> clips;
    for (const wchar_t* name : {L"one", L"two", L"three", L"four"}) {
        const std::wstring path = folder.file(std::wstring(name) + L".mp4");
        ASSERT_TRUE(::CopyFileW(widenAnsi(testDataPath("solid_teal_160x90_1s_silent.mp4")).c_str(), path.c_str(), FALSE));
        clips.push_back(ansiText(path));
    }
    folder.writeLibrary(clips);
    std::optional<ChildProcess> program = folder.startProgram();
    ASSERT_TRUE(program);
    const HWND mainWindow = findMainWindow();
    ASSERT_TRUE(waitUntil([&] { return windowText(mainWindow) == L"one"; }, kEngineOpenWaitMs));
    choose(MainWindow::kShuffleCommand);
    EXPECT_TRUE(waitUntil([&] { return settings() == kSection + "\r\n" + kShuffleKey + "=1\r\n"; }, kTimeoutMs))
        << settings();

    // What plays, title by title, as each clip ends: the first round began with "one".
    std::vector<std::wstring> played{L"one"};
    constexpr size_t kRounds = 5;
    while (played.size() < kRounds * 4) {
        const std::wstring last = played.back();
        std::wstring now;
        // The same clip twice in a row would be no change of title: rounds never do that.
        ASSERT_TRUE(waitUntil([&] { return (now = windowText(mainWindow)) != last; }, videoEndWaitMs(1000)))
            << "nothing new after " << played.size() << " clips";
        played.push_back(now);
    }
    std::vector<std::wstring> inOrder;
    for (size_t round = 0; round < kRounds; ++round) {
        const std::set<std::wstring> names(played.begin() + static_cast<std::ptrdiff_t>(round * 4),
                                           played.begin() + static_cast<std::ptrdiff_t>(round * 4 + 4));
        EXPECT_EQ(names, (std::set<std::wstring>{L"one", L"two", L"three", L"four"})) << "round " << round + 1;
        inOrder.insert(inOrder.end(), {L"one", L"two", L"three", L"four"});
    }
    // Random: five rounds all in the library's order would come once in a million runs.
    EXPECT_NE(played, inOrder) << "the library's order, not shuffled";
    exitProgram(*program);
}

}  // namespace
