// The program's hotkeys on a real MainWindow: Ctrl+Alt+Insert shows and hides it,
// Ctrl+Alt+F10 pauses and resumes the wallpaper engine. (Ctrl+Alt+End ends the process:
// the end-to-end tests cover it.)

#include "app/hotkey_actions.h"
#include "app/main_window.h"
#include "aplayer_test_support.h"
#include "globals/globals.h"
#include "support/engine_waits.h"
#include "util/message_pump.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <vector>

namespace {

constexpr DWORD kStateTimeoutMs = kEngineOpenWaitMs;

class HotkeyActionsTest : public testing::Test {
protected:
    void SetUp() override {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        initGlobals();
        globals().hotkeyPrevWndProc = nullptr;
        ASSERT_TRUE(window.create());
        registerProgramHotkeys(window.handle());
    }
    // The hotkeys go first, because initGlobals empties the table that says which window and id to
    // release. The player is destroyed before COM is closed on this thread.
    void TearDown() override {
        for (const HotkeyEntry& entry : globals().hotkeyTable) ::UnregisterHotKey(entry.window, entry.id);
        globals().player.destroy();
        globals().playerHandle = 0;
        initGlobals();
        globals().hotkeyPrevWndProc = nullptr;
        ::CoUninitialize();
    }

    // Sends the message the system would post for a key press. SendMessage returns after the
    // window procedure has run, so a test can look at the effect at once; only the id is filled
    // in.
    void press(int id) { ::SendMessageW(window.handle(), WM_HOTKEY, id, 0); }

    // Destroyed with the fixture, after TearDown, so the window still exists while its hotkeys are
    // released.
    MainWindow window;
};

TEST_F(HotkeyActionsTest, AllThreeAreRegisteredOnMainWindowInOrder) {
    const auto& table = globals().hotkeyTable;
    ASSERT_EQ(table.size(), 3u);
    // The table keeps the order of registration: entry 0 has id 1 and entry 2 has id 3.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(table[i].id, i + 1);
        EXPECT_EQ(table[i].window, window.handle());
        EXPECT_EQ(table[i].handler, &onHotkey);
    }
    // Taken by us: nobody else gets them now.
    for (const UINT key : {VK_INSERT, VK_F10, VK_END}) {
        EXPECT_FALSE(::RegisterHotKey(nullptr, 90, MOD_CONTROL | MOD_ALT, key)) << key;
    }
}

TEST_F(HotkeyActionsTest, InsertShowsAndHidesMainWindow) {
    ASSERT_FALSE(window.visible());
    press(kShowHideHotkey);
    EXPECT_TRUE(window.visible());
    press(kShowHideHotkey);
    EXPECT_FALSE(window.visible());
    // The window is hidden at this point, so an unknown id that toggled it by mistake would show
    // it.
    press(42);  // not one of ours
    EXPECT_FALSE(window.visible());
}

// The times a window was shown or hidden on this thread, while it lives.
class ShowHideCount {
public:
    explicit ShowHideCount(HWND window) {
        window_ = window;
        changes_ = 0;
        hook_ = ::SetWindowsHookExW(WH_CALLWNDPROC, &ShowHideCount::onMessage, nullptr, ::GetCurrentThreadId());
    }
    ~ShowHideCount() { ::UnhookWindowsHookEx(hook_); }
    bool ready() const { return hook_ != nullptr; }
    int changes() const { return changes_; }

private:
    static LRESULT CALLBACK onMessage(int code, WPARAM wParam, LPARAM lParam) {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && message->hwnd == window_ && message->message == WM_SHOWWINDOW) ++changes_;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline HWND window_ = nullptr;
    static inline int changes_ = 0;
    HHOOK hook_ = nullptr;
};

TEST_F(HotkeyActionsTest, InsertPressesQueuedTogetherChangeTheWindowOnceToWhereTheLastLeavesIt) {
    // As when a key is held down, or the presses came while the thread was busy: all are
    // posted before the first is handled.
    constexpr int kOther = 42;  // another hotkey's press between them
    const struct {
        std::vector<int> presses;
        bool visible;
        int changes;
    } bursts[] = {
        {{kShowHideHotkey}, true, 1},
        {{kShowHideHotkey, kShowHideHotkey}, false, 0},
        {std::vector<int>(3, kShowHideHotkey), true, 1},
        {std::vector<int>(100, kShowHideHotkey), false, 0},
        // Another press between them is handled in its turn: the runs on either side count apart.
        {{kShowHideHotkey, kOther, kShowHideHotkey}, false, 2},
    };
    for (const auto& burst : bursts) {
        window.setVisible(false);
        const ShowHideCount count(window.handle());
        ASSERT_TRUE(count.ready());
        for (int id : burst.presses) ::PostMessageW(window.handle(), WM_HOTKEY, id, 0);
        pumpMessages();
        EXPECT_EQ(window.visible(), burst.visible) << burst.presses.size() << " presses";
        EXPECT_EQ(count.changes(), burst.changes) << burst.presses.size() << " presses";
    }
}

TEST_F(HotkeyActionsTest, F10PausesAndResumesTheWallpaper) {
    AppGlobals& g = globals();
    g.player.create(nullptr, 0, 0, 160, 90);
    g.player.open(testDataFile("solid_blue_160x90_12s.mp4"));  // still playing after the waits
    // The engine changes state some time after open returns, so messages are pumped until it
    // plays. Asserted, because pausing a player that is not yet playing would prove nothing.
    ASSERT_TRUE(pumpUntil([&] { return g.player.getState() == APLAYER_PLAYING; }, kStateTimeoutMs));
    press(kPlayPauseHotkey);
    EXPECT_TRUE(pumpUntil([&] { return g.player.getState() == APLAYER_PAUSED; }, kStateTimeoutMs));
    press(kPlayPauseHotkey);
    EXPECT_TRUE(pumpUntil([&] { return g.player.getState() == APLAYER_PLAYING; }, kStateTimeoutMs));
}

}  // namespace
