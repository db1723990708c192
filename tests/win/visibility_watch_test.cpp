// The watch of whether the wallpaper can be seen, with real windows of another program
// and the session and display notifications the system sends.

#include "desktop/visibility_watch.h"

#include "e2e/process_helpers.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <wtsapi32.h>

#include <optional>
#include <vector>

namespace {

constexpr DWORD kChangeTimeoutMs = 10000;

// Runs this thread's message loop until the condition holds, so messages posted to the watch's
// window and its timers are handled during the wait. The condition is tested before the clock: one
// that already holds returns true at once, whatever the timeout.
bool pumpUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (!condition()) {
        // The wait below ends after 20 ms even when no message comes, so a condition that changes
        // without one is still noticed and the deadline is still checked.
        if (::GetTickCount64() > end) return false;
        ::MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    }
    return true;
}

// Each callback appends to its own list, so a test can check the exact sequence of calls,
// including that a repeated state caused none.
class VisibilityWatchTest : public testing::Test {
protected:
    void SetUp() override {
        watch.onChange = [this](bool seen) { changes.push_back(seen); };
        watch.onRemoteSessionChange = [this](bool remote) { remoteChanges.push_back(remote); };
        watch.onBatterySaverChange = [this](bool on) { saverChanges.push_back(on); };
        // The callbacks are set before this call, so a change reported during the start is
        // recorded too.
        ASSERT_TRUE(watch.start());
        // The tests assume a visible desktop at the start. A fatal failure in SetUp keeps the test
        // body from running, so a covered desktop gives this message instead of misleading
        // failures later.
        ASSERT_TRUE(watch.canBeSeen()) << "another program covers the test desktop";
    }

    // The arguments are the word maximized or four numbers: left, top, width and height. The
    // result is empty when the process does not start, so callers assert it first.
    std::optional<ChildProcess> cover(const std::vector<std::wstring>& arguments) {
        return ChildProcess::start(COVER_WINDOW_EXE_W, arguments);
    }

    // SendMessageW to a window of the same thread runs its window procedure before it returns, so
    // tests can check the watch right after this call without pumping messages. The value fits
    // into the structure: the GUID and the length take 20 bytes, and padding brings the whole to
    // 24.
    void sendPowerSetting(const GUID& setting, DWORD value) {
        POWERBROADCAST_SETTING change{};
        change.PowerSetting = setting;
        change.DataLength = sizeof(DWORD);
        *reinterpret_cast<DWORD*>(change.Data) = value;
        ::SendMessageW(watch.handle(), WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(&change));
    }

    VisibilityWatch watch;
    std::vector<bool> changes;
    std::vector<bool> remoteChanges;
    std::vector<bool> saverChanges;
};

TEST_F(VisibilityWatchTest, AMaximisedWindowOfAnotherProgramHidesItUntilItCloses) {
    std::optional<ChildProcess> maximized = cover({L"maximized"});
    ASSERT_TRUE(maximized);
    EXPECT_TRUE(pumpUntil([&] { return !watch.canBeSeen(); }, kChangeTimeoutMs));
    maximized->kill();
    EXPECT_TRUE(pumpUntil([&] { return watch.canBeSeen(); }, kChangeTimeoutMs));
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(VisibilityWatchTest, TwoHalvesTogetherHideItAndOneAloneDoesNot) {
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    // The second width is the remainder, not another half, so an odd screen width leaves no
    // uncovered column: 1367 gives 683 and 684.
    const std::wstring half = std::to_wstring(width / 2), rest = std::to_wstring(width - width / 2);
    std::optional<ChildProcess> left = cover({L"0", L"0", half, std::to_wstring(height)});
    ASSERT_TRUE(left);
    ASSERT_TRUE(waitForWindow(L"ZephyrDeskTestCover", nullptr, kChangeTimeoutMs));
    // The condition never holds, so this is a pause that keeps handling messages; its false result
    // means nothing.
    pumpUntil([] { return false; }, 1500);  // every check has seen the one half by now
    EXPECT_TRUE(watch.canBeSeen());

    std::optional<ChildProcess> right = cover({half, L"0", rest, std::to_wstring(height)});
    ASSERT_TRUE(right);
    EXPECT_TRUE(pumpUntil([&] { return !watch.canBeSeen(); }, kChangeTimeoutMs));
}

TEST_F(VisibilityWatchTest, SessionLockAndSwitchHideItUntilBack) {
    const struct {
        WPARAM away, back;
    } cases[] = {{WTS_SESSION_LOCK, WTS_SESSION_UNLOCK}, {WTS_CONSOLE_DISCONNECT, WTS_CONSOLE_CONNECT}};
    for (const auto& c : cases) {
        ::SendMessageW(watch.handle(), WM_WTSSESSION_CHANGE, c.away, 0);
        EXPECT_FALSE(watch.canBeSeen()) << c.away;
        ::SendMessageW(watch.handle(), WM_WTSSESSION_CHANGE, c.back, 0);
        EXPECT_TRUE(watch.canBeSeen()) << c.back;
    }
    // Two pairs of events give two calls each, one on leaving and one on returning.
    EXPECT_EQ(changes, (std::vector<bool>{false, true, false, true}));
}

TEST_F(VisibilityWatchTest, DisplayOffHidesItAndDimmedDoesNot) {
    sendPowerSetting(GUID_CONSOLE_DISPLAY_STATE, 0);
    EXPECT_FALSE(watch.canBeSeen());
    sendPowerSetting(GUID_CONSOLE_DISPLAY_STATE, 2);  // dimmed: still visible
    EXPECT_TRUE(watch.canBeSeen());
    sendPowerSetting(GUID_MONITOR_POWER_ON, 0);  // the Windows 7 form
    EXPECT_FALSE(watch.canBeSeen());
    sendPowerSetting(GUID_MONITOR_POWER_ON, 1);
    EXPECT_TRUE(watch.canBeSeen());
}

// A remote session is another reason to hold the wallpaper, not a hidden desktop: the
// remote user sees it. Disconnected, nobody does.
TEST_F(VisibilityWatchTest, ARemoteSessionIsToldApartFromTheConsole) {
    EXPECT_TRUE(remoteChanges.empty()) << "the test session is no remote one";
    const struct {
        WPARAM event;
        bool remote, seen;
    } steps[] = {
        {WTS_REMOTE_CONNECT, true, true},   {WTS_REMOTE_CONNECT, true, true},
        {WTS_SESSION_LOCK, true, false},    {WTS_SESSION_UNLOCK, true, true},
        {WTS_REMOTE_DISCONNECT, true, false}, {WTS_CONSOLE_CONNECT, false, true},
    };
    // The second remote connect repeats a known state and the lock leaves the session remote, so
    // six events give only two remote changes: true at the first step and false at the console
    // connect.
    for (const auto& step : steps) {
        ::SendMessageW(watch.handle(), WM_WTSSESSION_CHANGE, step.event, 0);
        EXPECT_EQ(watch.remoteSession(), step.remote) << step.event;
        EXPECT_EQ(watch.canBeSeen(), step.seen) << step.event;
    }
    EXPECT_EQ(remoteChanges, (std::vector<bool>{true, false}));
}

TEST_F(VisibilityWatchTest, BatterySaverOrEnergySaverHoldsUntilBothAreOff) {
    const GUID battery = VisibilityWatch::kPowerSavingStatus, energy = VisibilityWatch::kEnergySaverStatus;
    const struct {
        const GUID* setting;
        DWORD value;
        bool on;
    } steps[] = {
        {&battery, 1, true}, {&battery, 0, false},
        {&energy, 1, true},  {&energy, 2, true},  // standard, then high savings
        {&battery, 1, true}, {&energy, 0, true},  {&battery, 0, false},
        {&GUID_ACDC_POWER_SOURCE, 1, false},       // on battery alone: nothing changes
    };
    // Either setting alone keeps the state on. After energy 1, neither energy 2 nor battery 1 is a
    // change; energy 0 leaves it on because battery is still 1, and only battery 0 ends it. Eight
    // steps therefore give four calls.
    for (const auto& step : steps) {
        sendPowerSetting(*step.setting, step.value);
        EXPECT_EQ(watch.batterySaverOn(), step.on) << step.value;
    }
    EXPECT_EQ(saverChanges, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(changes.empty()) << "battery saver does not hide the desktop";
}

}  // namespace
