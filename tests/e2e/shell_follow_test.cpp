// The wallpaper follows the shell: it never covers the desktop while there is no shell,
// it attaches when the shell comes late, it moves into the new desktop windows when
// Explorer restarts or vanishes, and it stays on the primary monitor when the host
// spans more than that.

#include "app/main_window.h"
#include "playback/control_panel.h"
#include "e2e/desktop_windows.h"
#include "e2e/program_folder.h"
#include "support/engine_waits.h"
#include "support/process_counts.h"
#include "support/test_data.h"
#include "support/wine_app_version.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

constexpr DWORD kAttachTimeoutMs = 20000;
constexpr DWORD kExitTimeoutMs = 20000;
// Long enough for the program to have searched for the shell a few times (every 2 s).
constexpr DWORD kWithoutShellMs = 5000;

// Still playing after the shell's changes below; its end is followed by the second.
constexpr char kFirstVideo[] = "solid_blue_160x90_12s.mp4";
constexpr wchar_t kFirstTitle[] = L"solid_blue_160x90_12s";
constexpr wchar_t kSecondTitle[] = L"solid_teal_160x90_1s";

struct Layout {
    const wchar_t* devshellLayout;
    const wchar_t* reportedWindows;  // Wine's version setting for the program; null: Windows 7
    const char* name;
};

const Layout kWindows7{L"win7", nullptr, "Windows7"};
const Layout kWindows10{L"win10", L"win10", "Windows10"};
const Layout kWindows11{L"win11", L"win10", "Windows11_24H2"};

// The control panel is always shown; any other visible window of the program would be
// one the wallpaper made in the shell's place.
BOOL CALLBACK noteVisibleWindowOf(HWND window, LPARAM state) {
    auto& [processId, found] = *reinterpret_cast<std::pair<DWORD, bool>*>(state);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    wchar_t className[64]{};
    ::GetClassNameW(window, className, static_cast<int>(std::size(className)));
    if (owner == processId && ::IsWindowVisible(window) && std::wstring_view(className) != ControlPanel::kClassName) {
        found = true;
    }
    return TRUE;
}

bool hasVisibleWindowBesidesThePanel(const ChildProcess& program) {
    std::pair<DWORD, bool> state{program.id(), false};
    ::EnumWindows(noteVisibleWindowOf, reinterpret_cast<LPARAM>(&state));
    return state.second;
}

// The one video window on the desktop, once it is a child of the host that `host` gives
// (asked again each time: the shell may make it only when the program asks).
HWND waitForVideoIn(const std::function<HWND()>& host) {
    HWND found = nullptr;
    waitUntil(
        [&] {
            const std::vector<HWND> videos = videoWindows();
            found = videos.size() == 1 && ::GetParent(videos.front()) == host() ? videos.front() : nullptr;
            return found != nullptr;
        },
        kAttachTimeoutMs);
    return found;
}

HWND waitForVideoIn(HWND host) {
    return waitForVideoIn([host] { return host; });
}

// The program's counts once its working set has held still for a few seconds (the video
// at its end is opened again, which takes memory for a moment), or after half a minute.
ProcessCounts settledCounts(const ChildProcess& program) {
    constexpr DWORD kStillForMs = 3000;
    constexpr double kStillWithinMb = 1.0;
    ProcessCounts last = processCounts(program.handle());
    for (int look = 0; look < 10; ++look) {
        ::Sleep(kStillForMs);
        const ProcessCounts now = processCounts(program.handle());
        const bool still = std::abs(now.workingSetMb - last.workingSetMb) < kStillWithinMb;
        last = now;
        if (still) break;
    }
    return last;
}

class ShellFollowTest : public testing::Test {
protected:
    void SetUp() override {
        folder.keepTrace();
        folder.writeLibrary({testDataPath(kFirstVideo), testDataPath("solid_teal_160x90_1s.mp4")});
    }
    void TearDown() override { folder.printTraceIfFailed(); }

    void reportWindows(const Layout& layout) {
        if (!layout.reportedWindows) return;
        version.emplace(L"zephyrdesk.exe", layout.reportedWindows);
        ASSERT_TRUE(version->set());
    }

    void exitProgram() {
        ::PostMessageW(findMainWindow(), WM_COMMAND, MAKEWPARAM(MainWindow::kExitCommand, 0), 0);
        EXPECT_EQ(program->waitForExit(kExitTimeoutMs), 0u);
    }

    ProgramFolder folder;
    std::optional<ScopedWineAppVersion> version;
    std::optional<ChildProcess> program;
    std::optional<ChildProcess> shell;
};

TEST_F(ShellFollowTest, WithoutAShellNothingCoversTheDesktop) {
    program = folder.startProgram();
    ASSERT_TRUE(program);
    EXPECT_TRUE(heldFor([&] { return videoWindows().empty() && !hasVisibleWindowBesidesThePanel(*program); },
                        kWithoutShellMs))
        << "video windows: " << videoWindowsFound();
    exitProgram();
}

TEST_F(ShellFollowTest, AShellThatComesLateGetsTheWallpaper) {
    reportWindows(kWindows10);
    program = folder.startProgram();
    ASSERT_TRUE(program);
    EXPECT_TRUE(heldFor([] { return videoWindows().empty(); }, kWithoutShellMs / 2));

    shell = startDevShell(L"win10");
    ASSERT_TRUE(shell);
    const HWND video = waitForVideoIn([] { return ownedWorker(findProgman()); });
    ASSERT_TRUE(video) << videoWindowsFound();
    EXPECT_TRUE(waitUntil([] { return windowText(findMainWindow()) == kFirstTitle; }, kAttachTimeoutMs));
    EXPECT_FALSE(::IsWindowVisible(findMainWindow()));
    exitProgram();
}

// A shell that ends without a word (Explorer crashed) and a new one that says nothing:
// the program notices that its host died and finds the next one.
TEST_F(ShellFollowTest, AShellThatVanishesIsFollowedByTheNextOne) {
    shell = startDevShell(L"win7");
    ASSERT_TRUE(shell);
    program = folder.startProgram();
    ASSERT_TRUE(program);
    const HWND firstVideo = waitForVideoIn(findProgman());
    ASSERT_TRUE(firstVideo) << videoWindowsFound();

    shell->kill();
    EXPECT_TRUE(waitUntil([&] { return !::IsWindow(firstVideo); }, kAttachTimeoutMs));
    shell = startDevShell(L"win7");
    ASSERT_TRUE(shell);
    EXPECT_TRUE(waitForVideoIn(findProgman())) << videoWindowsFound();
    EXPECT_EQ(windowText(findMainWindow()), kFirstTitle);
    exitProgram();
}

// A monitor left of or above the primary one: the shell's windows then begin left of or
// above the primary monitor, and the video keeps to the primary's part of them.
TEST_F(ShellFollowTest, VideoStaysOnThePrimaryMonitorWhenTheHostReachesFurther) {
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    shell = startDevShell(L"win7");
    ASSERT_TRUE(shell);
    const HWND progman = findProgman();
    // A monitor of 300 pixels on the left.
    ASSERT_TRUE(::SetWindowPos(progman, nullptr, -300, 0, width + 300, height, SWP_NOZORDER | SWP_NOACTIVATE));
    program = folder.startProgram();
    ASSERT_TRUE(program);
    const HWND video = waitForVideoIn(progman);
    ASSERT_TRUE(video) << videoWindowsFound();
    EXPECT_EQ(describe(boundsInParent(video)), describe(RECT{300, 0, 300 + width, height}));

    // Now one of 200 pixels above instead, announced as a display change.
    ASSERT_TRUE(::SetWindowPos(progman, nullptr, 0, -200, width, height + 200, SWP_NOZORDER | SWP_NOACTIVATE));
    ::SendNotifyMessageW(HWND_BROADCAST, WM_DISPLAYCHANGE, 24, MAKELPARAM(width, height));
    const RECT expected{0, 200, width, 200 + height};
    EXPECT_TRUE(waitUntil([&] { return describe(boundsInParent(video)) == describe(expected); }, kAttachTimeoutMs))
        << describe(boundsInParent(video));
    exitProgram();
}

// Explorer restarts again and again (a shell that crashes and comes back, each resume
// or unlock after which its windows were made anew): the program keeps one engine, which
// moves into each new host, and nothing of a restart stays behind.
TEST_F(ShellFollowTest, FiftyRestartsKeepTheEngineAndLeaveNoMemoryOrThreadBehind) {
    // Without sound, so that the playing player's threads stay as they are (under Wine
    // one with a sound track grows until it is shut down).
    folder.writeLibrary({testDataPath("solid_blue_160x90_12s_silent.mp4")});
    shell = startDevShell(L"win7");
    ASSERT_TRUE(shell);
    program = folder.startProgram();
    ASSERT_TRUE(program);
    ASSERT_TRUE(waitForVideoIn(findProgman())) << videoWindowsFound();
    ASSERT_TRUE(waitUntil([] { return windowText(findMainWindow()) == L"solid_blue_160x90_12s_silent"; },
                          kAttachTimeoutMs));
    const auto restartShell = [&] {
        const HWND oldProgman = findProgman();
        auto restart = ChildProcess::start(DEVSHELL_EXE_PATH_W, {L"--restart"});
        return restart && restart->waitForExit(kExitTimeoutMs) == 0u &&
               waitUntil([&] { return findProgman() && findProgman() != oldProgman; }, kAttachTimeoutMs) &&
               waitForVideoIn(findProgman()) != nullptr;
    };
    // The first restarts make what every later one uses (Wine's and the system's caches),
    // and the first seconds of playing fill the video device's memory.
    for (int warmUp = 0; warmUp < 3; ++warmUp) ASSERT_TRUE(restartShell()) << videoWindowsFound();
    const ProcessCounts before = settledCounts(*program);

    constexpr int kRestarts = 50;
    for (int restart = 0; restart < kRestarts; ++restart) {
        ASSERT_TRUE(restartShell()) << "restart " << restart << ": " << videoWindowsFound();
        ASSERT_TRUE(program->running()) << "restart " << restart;
    }
    // A player's thread comes and goes with each file (the video starts again at its end).
    EXPECT_TRUE(waitUntil([&] { return processCounts(program->handle()).threads <= before.threads + 1; },
                          kAttachTimeoutMs))
        << "threads " << before.threads << " -> " << processCounts(program->handle()).threads;
    const ProcessCounts after = settledCounts(*program);
    std::printf("%d shell restarts: working set %.0f -> %.0f MB, private %.0f -> %.0f MB, threads %.0f -> %.0f\n",
                kRestarts, before.workingSetMb, after.workingSetMb, before.privateMb, after.privateMb, before.threads,
                after.threads);
    // An engine made anew per restart cost about 20 MB each; what a restart may leave is
    // far below one engine.
    EXPECT_LT(after.workingSetMb - before.workingSetMb, kRestarts * 1.0);
    EXPECT_EQ(windowText(findMainWindow()), L"solid_blue_160x90_12s_silent");
    exitProgram();
}

class ShellRestartTest : public ShellFollowTest, public testing::WithParamInterface<Layout> {};

TEST_P(ShellRestartTest, VideoMovesIntoTheNewDesktopAndPlaysOn) {
    const Layout& layout = GetParam();
    reportWindows(layout);
    shell = startDevShell(layout.devshellLayout);
    ASSERT_TRUE(shell);
    program = folder.startProgram();
    ASSERT_TRUE(program);
    const HWND oldProgman = findProgman();
    const HWND oldVideo = waitForVideoIn([&] { return expectedHost(layout.devshellLayout, oldProgman); });
    ASSERT_TRUE(oldVideo) << videoWindowsFound();
    ASSERT_TRUE(waitUntil([] { return windowText(findMainWindow()) == kFirstTitle; }, kAttachTimeoutMs));

    auto restart = ChildProcess::start(DEVSHELL_EXE_PATH_W, {L"--restart"});
    ASSERT_TRUE(restart);
    ASSERT_EQ(restart->waitForExit(kExitTimeoutMs), 0u);
    ASSERT_TRUE(waitUntil([&] { return findProgman() && findProgman() != oldProgman; }, kAttachTimeoutMs));

    // In the new host, the only one on the desktop, with the video it played.
    const HWND video = waitForVideoIn([&] { return expectedHost(layout.devshellLayout, findProgman()); });
    ASSERT_TRUE(video) << videoWindowsFound();
    EXPECT_FALSE(::IsWindow(oldVideo));
    EXPECT_EQ(windowText(findMainWindow()), kFirstTitle);
    const RECT bounds = boundsInParent(video);
    EXPECT_EQ(describe(bounds), describe(RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)}));

    // It plays on there: the end of the video leads to the next one.
    EXPECT_TRUE(waitUntil([] { return windowText(findMainWindow()) == kSecondTitle; }, videoEndWaitMs(kLongClipMs)));
    EXPECT_EQ(videoWindows(), std::vector<HWND>{video});
    exitProgram();
}

INSTANTIATE_TEST_SUITE_P(Layouts, ShellRestartTest, testing::Values(kWindows7, kWindows10, kWindows11),
                         [](const testing::TestParamInfo<Layout>& info) { return info.param.name; });

}  // namespace
