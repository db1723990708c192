// The watch that keeps the wallpaper in the shell, run in this process against devshell:
// a search that gives up after a while, and the shell's announcement that starts it again.

#include "desktop/wallpaper_host_watch.h"
#include "e2e/desktop_windows.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

void announceTaskbar() { ::SendNotifyMessageW(HWND_BROADCAST, WallpaperHostWatch::taskbarCreatedMessage(), 0, 0); }

TEST(WallpaperHostWatch, AfterGivingUpOnlyTheShellsAnnouncementSearchesAgain) {
    WallpaperHostWatch watch(HostSearchTiming{50, 300, 50});
    int found = 0, lost = 0;
    UniqueWindow placed;
    watch.onHostFound = [&](const WallpaperHost& host) {
        ++found;
        placed.reset(::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, host.window, nullptr, nullptr,
                                       nullptr));
        return placed.get();
    };
    watch.onHostLost = [&] { ++lost; };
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

}  // namespace
