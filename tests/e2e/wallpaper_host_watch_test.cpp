// The watch that keeps the wallpaper in the shell, run in this process against devshell:
// a search that gives up after a while, the shell's announcement that starts it again,
// and the check right after the system resumes or the session is unlocked.

#include "desktop/wallpaper_host_watch.h"
#include "e2e/desktop_windows.h"

#include <gtest/gtest.h>

#include <wtsapi32.h>

#include <optional>

namespace {

// Counts what the watch reports, and places a window of this process in each host found.
struct HostCounts {
    explicit HostCounts(WallpaperHostWatch& watch) {
        watch.onHostFound = [this](const WallpaperHost& host) {
            ++found;
            placed.reset(::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, host.window, nullptr, nullptr,
                                           nullptr));
            return placed.get();
        };
        watch.onHostLost = [this] { ++lost; };
    }
    int found = 0, lost = 0;
    UniqueWindow placed;
};

void announceTaskbar() { ::SendNotifyMessageW(HWND_BROADCAST, WallpaperHostWatch::taskbarCreatedMessage(), 0, 0); }

TEST(WallpaperHostWatch, AfterGivingUpOnlyTheShellsAnnouncementSearchesAgain) {
    WallpaperHostWatch watch(HostSearchTiming{50, 300, 50});
    HostCounts counts(watch);
    int& found = counts.found;
    int& lost = counts.lost;
    UniqueWindow& placed = counts.placed;
    ASSERT_TRUE(watch.start());
    EXPECT_FALSE(watch.hasHost());

    // Well past the search time, a shell appears; the watch does not look any more.
    pumpMessagesUntil([] { return false; }, 600);
    // This test process reports Windows 7, whose host is Progman itself.
    std::optional<ChildProcess> shell = startDevShell(L"win7");
    ASSERT_TRUE(shell);
    EXPECT_FALSE(pumpMessagesUntil([&] { return found > 0; }, 1000));

    announceTaskbar();
    ASSERT_TRUE(pumpMessagesUntil([&] { return found == 1; }, 5000));
    EXPECT_TRUE(watch.hasHost());
    EXPECT_EQ(::GetParent(placed.get()), findProgman());

    // The taskbar alone made again: the host lives on and is kept.
    announceTaskbar();
    EXPECT_FALSE(pumpMessagesUntil([&] { return found > 1 || lost > 0; }, 500));

    // The host dies: the loss is noticed without any announcement.
    shell->kill();
    EXPECT_TRUE(pumpMessagesUntil([&] { return lost == 1; }, 5000));
    EXPECT_FALSE(watch.hasHost());
}

// While the system slept the shell's windows were made anew, without any announcement:
// the first message after waking finds that out, long before the regular check would.
TEST(WallpaperHostWatch, AHostDestroyedWhileAsleepIsFoundAgainRightAfterWaking) {
    const struct {
        const char* name;
        UINT message;
        WPARAM event;
    } wakings[] = {
        {"resumed by itself", WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC},
        {"resumed by the user", WM_POWERBROADCAST, PBT_APMRESUMESUSPEND},
        {"unlocked", WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK},
    };
    for (const auto& waking : wakings) {
        std::optional<ChildProcess> shell = startDevShell(L"win7");  // this process reports Windows 7
        ASSERT_TRUE(shell) << waking.name;
        WallpaperHostWatch watch(HostSearchTiming{50, 300, 600000});
        HostCounts counts(watch);
        int& found = counts.found;
        int& lost = counts.lost;
        UniqueWindow& placed = counts.placed;
        ASSERT_TRUE(watch.start());
        ASSERT_EQ(found, 1) << waking.name;

        shell->kill();
        shell = startDevShell(L"win7");
        ASSERT_TRUE(shell) << waking.name;
        EXPECT_FALSE(pumpMessagesUntil([&] { return lost > 0; }, 500)) << waking.name << ": checked without waking";

        ::SendMessageW(watch.window(), waking.message, waking.event, 0);
        EXPECT_TRUE(pumpMessagesUntil([&] { return found == 2; }, 5000)) << waking.name;
        EXPECT_EQ(lost, 1) << waking.name;
        EXPECT_EQ(::GetParent(placed.get()), findProgman()) << waking.name;

        // Waking with everything in place changes nothing.
        ::SendMessageW(watch.window(), waking.message, waking.event, 0);
        EXPECT_FALSE(pumpMessagesUntil([&] { return found > 2 || lost > 1; }, 300)) << waking.name;
    }
}

}  // namespace
