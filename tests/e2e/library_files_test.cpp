// The real program and the files of its library: what an earlier run left half written,
// a library far larger than usual, and video paths beyond the classic path length.

#include "app/main_window.h"
#include "e2e/program_folder.h"
#include "playback/control_panel.h"
#include "support/dev_shell.h"
#include "support/engine_waits.h"
#include "support/test_data.h"
#include "util/ansi_text.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kTimeoutMs = 30000;

bool exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void exitProgram(ChildProcess& program) {
    ::PostMessageW(findMainWindow(), WM_COMMAND, MAKEWPARAM(MainWindow::kExitCommand, 0), 0);
    EXPECT_EQ(program.waitForExit(kTimeoutMs), 0u);
}

// A write cut short by a crash leaves its temporary file beside the file it was for: the
// next start removes those of the program's own files, and only those.
TEST(LeftoverFiles, AStartRemovesTheProgramsOwnTemporaryFilesAndNothingElse) {
    std::optional<ChildProcess> shell = startDevShell(L"win7");
    ASSERT_TRUE(shell);
    ProgramFolder folder;
    folder.writeLibrary({testDataPath("solid_blue_160x90_12s.mp4")});
    ::CreateDirectoryW(folder.file(L"Shipintupinmulu").c_str(), nullptr);
    const std::vector<std::wstring> leftovers = {
        L"chengxupeizhishipinwenjian.peizhi.4242-0-0.tmp",
        L"chengxupeizhishipinwenjian.peizhi.17-3-1.tmp",
        L"rovedurarazi.ini.4242-12-0.tmp",
        L"Shipintupinmulu\\7.jpg.4242-1-0.tmp",  // a cover whose record never came
    };
    const std::vector<std::wstring> othersFiles = {
        L"notes.tmp",
        L"chengxupeizhishipinwenjian.peizhi.tmp",
        L"chengxupeizhishipinwenjian.peizhi.old-1-0.tmp",
        L"other.peizhi.4242-0-0.tmp",
        L"rovedurarazi.ini.4242-0.tmp",
        L"Shipintupinmulu\\beach.jpg.4242-0-0.tmp",
        L"Shipintupinmulu\\0.jpg",
    };
    for (const auto& name : leftovers) folder.writeFile(name, "half");
    for (const auto& name : othersFiles) folder.writeFile(name, "mine");

    std::optional<ChildProcess> program = folder.startProgram();
    ASSERT_TRUE(program);
    const HWND mainWindow = findMainWindow();
    EXPECT_TRUE(waitUntil([&] { return windowText(mainWindow) == L"solid_blue_160x90_12s"; }, kEngineOpenWaitMs));
    for (const auto& name : leftovers) EXPECT_FALSE(exists(folder.file(name))) << "left: " << narrowToAnsi(name);
    for (const auto& name : othersFiles) {
        EXPECT_EQ(readWholeFile(folder.file(name)), "mine") << "touched: " << narrowToAnsi(name);
    }
    exitProgram(*program);
}

// A large library: the wallpaper, the panel and the hotkeys are there long before the
// tiles of every record could have been made one by one (the speed itself is measured
// by bench/startup_play_win).
TEST(LargeLibrary, TheProgramIsUpWithAHundredThousandRecords) {
    constexpr int kRecords = 100000;
    constexpr DWORD kUpWithinMs = 30000;  // the goal is 2 s; this allows for a busy machine
    std::optional<ChildProcess> shell = startDevShell(L"win7");
    ASSERT_TRUE(shell);
    ProgramFolder folder;
    folder.keepTrace();
    folder.writeLibrary(std::vector<std::string>(kRecords, testDataPath("solid_blue_160x90_12s.mp4")));

    const auto start = std::chrono::steady_clock::now();
    std::optional<ChildProcess> program = ChildProcess::start(folder.executable());
    ASSERT_TRUE(program);
    HWND panel = nullptr;
    bool hotkeyTaken = false;
    const bool up = waitUntil(
        [&] {
            panel = ::FindWindowW(ControlPanel::kClassName, nullptr);
            const HWND mainWindow = findMainWindow();
            if (!panel || !::IsWindowVisible(panel) || !mainWindow) return false;
            // The program's exit hotkey is taken once it registered its hotkeys.
            if (::RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT, VK_END)) {
                ::UnregisterHotKey(nullptr, 1);
                return false;
            }
            hotkeyTaken = true;
            return windowText(mainWindow) == L"solid_blue_160x90_12s";
        },
        kUpWithinMs);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(up) << "after " << seconds << " s: panel " << (panel != nullptr) << ", hotkeys " << hotkeyTaken;
    std::printf("up with %d records after %.2f s\n", kRecords, seconds);

    // Every record has its tile.
    const HWND list = ::GetDlgItem(findMainWindow(), MainWindow::kListId);
    EXPECT_TRUE(waitUntil([&] { return ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == kRecords; }, kTimeoutMs));
    exitProgram(*program);
    folder.printTraceIfFailed();
}

// A folder path that makes the video's path 300 characters long.
std::wstring deepFolder(const std::wstring& base, size_t length) {
    std::wstring folder = base;
    while (folder.size() + 40 < length) {
        folder += L"\\" + std::wstring(30, static_cast<wchar_t>(L'a' + folder.size() % 26));
        ::CreateDirectoryW(folder.c_str(), nullptr);
    }
    folder += L"\\" + std::wstring(length - folder.size() - 1 - std::wcslen(L"\\deep.mp4"), L'z');
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

TEST(VideoPaths, AVideoWhosePathIsLongerThanMaxPathPlays) {
    std::optional<ChildProcess> shell = startDevShell(L"win7");
    ASSERT_TRUE(shell);
    ProgramFolder folder;
    folder.keepTrace();
    const std::wstring video = deepFolder(folder.path(), 300) + L"\\deep.mp4";
    ASSERT_EQ(video.size(), 300u);
    ASSERT_TRUE(::CopyFileW(widenAnsi(testDataPath("solid_blue_160x90_12s.mp4")).c_str(), video.c_str(), FALSE));
    folder.writeLibrary({ansiText(video)});

    std::optional<ChildProcess> program = folder.startProgram();
    ASSERT_TRUE(program);
    const HWND mainWindow = findMainWindow();
    const HWND panel = waitForWindow(ControlPanel::kClassName, nullptr, kTimeoutMs);
    EXPECT_TRUE(waitUntil([&] { return windowText(mainWindow) == L"deep"; }, kEngineOpenWaitMs))
        << narrowToAnsi(windowText(mainWindow));
    EXPECT_TRUE(waitUntil([&] { return windowText(::GetDlgItem(panel, ControlPanel::kPlayId)) == L"暂停"; },
                          kEngineOpenWaitMs))
        << "it does not play";
    exitProgram(*program);
    folder.printTraceIfFailed();
}

}  // namespace
