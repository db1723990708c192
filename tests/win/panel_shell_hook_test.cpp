#include "system/panel_shell_hook.h"

#include "globals/globals.h"
#include "playback/control_panel.h"
#include "system/panel_placement.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace {

// A control panel that counts the shell notifications reaching its own (former) procedure.
class ProbedPanel : public ControlPanel {
public:
    ProbedPanel() {
        on(shellHookMessage(), [this](WPARAM, LPARAM) {
            ++shellMessagesSeen;
            return 0;
        });
    }
    int shellMessagesSeen = 0;
};

bool pumpUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (!condition()) {
        if (::GetTickCount64() > end) return false;
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

constexpr DWORD kTimeoutMs = 5000;

class PanelShellHookTest : public testing::Test {
protected:
    void SetUp() override {
        panel.onCreated = [](ControlPanel& p) { onControlPanelCreated(p.handle(), p.volumeBox()); };
        ASSERT_TRUE(panel.create());
        other.reset(::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    }

    void openVolumeBox() {
        if (!panel.volumeBoxShown()) panel.toggleVolumeBox();
        ASSERT_TRUE(panel.volumeBoxShown());
    }

    RECT workArea() const {
        RECT r{};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
        return r;
    }

    ProbedPanel panel;
    UniqueWindow other;
};

TEST_F(PanelShellHookTest, ProcedureIsReplacedAndChained) {
    EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(panel.handle(), GWLP_WNDPROC)), panelWindowProc);
    ASSERT_NE(globals().panelPrevWndProc, nullptr);
    EXPECT_NE(globals().panelPrevWndProc, panelWindowProc);
    // The panel's own handlers still run behind it.
    ::SendMessageW(panel.control(ControlPanel::kVolumeKeyId), BM_CLICK, 0, 0);
    EXPECT_TRUE(panel.volumeBoxShown());
    // A second call does not chain the procedure to itself.
    onControlPanelCreated(panel.handle(), panel.volumeBox());
    EXPECT_NE(globals().panelPrevWndProc, panelWindowProc);
    ::SendMessageW(panel.handle(), WM_NULL, 0, 0);
}

TEST_F(PanelShellHookTest, ActivationOfAnotherWindowHidesTheVolumeBox) {
    openVolumeBox();
    // The shell posts its notifications; Wine has no shell hook, so the test posts one.
    ::PostMessageW(panel.handle(), shellHookMessage(), HSHELL_RUDEAPPACTIVATED, reinterpret_cast<LPARAM>(other.get()));
    EXPECT_TRUE(pumpUntil([&] { return panel.shellMessagesSeen == 1; }, kTimeoutMs));
    EXPECT_FALSE(panel.volumeBoxShown());
}

TEST_F(PanelShellHookTest, OtherShellNotificationsLeaveTheVolumeBoxOpen) {
    openVolumeBox();
    struct Case {
        WPARAM code;
        HWND window;
    } cases[] = {
        {HSHELL_WINDOWACTIVATED, other.get()},
        {HSHELL_WINDOWCREATED, other.get()},
        {HSHELL_REDRAW, other.get()},
        {HSHELL_RUDEAPPACTIVATED, panel.handle()},  // the panel itself, clicked into
    };
    for (const Case& c : cases) {
        ::SendMessageW(panel.handle(), shellHookMessage(), c.code, reinterpret_cast<LPARAM>(c.window));
        EXPECT_TRUE(panel.volumeBoxShown()) << c.code;
    }
    EXPECT_EQ(panel.shellMessagesSeen, static_cast<int>(std::size(cases)));
}

TEST_F(PanelShellHookTest, SitsInTheCornerAndReturnsThereWhenTheDisplayChanges) {
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN), screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    const auto expectInCorner = [&](int bottom, const char* when) {
        const RECT r = panel.bounds();
        EXPECT_EQ(r.right, screenWidth) << when;
        EXPECT_EQ(r.bottom, bottom) << when;
        EXPECT_EQ(r.right - r.left, 232) << when;
        EXPECT_EQ(r.bottom - r.top, 192) << when;
    };
    // Wine reports an auto-hidden taskbar one pixel high at the bottom.
    const std::optional<PixelRect> taskbar = taskbarRect();
    ASSERT_TRUE(taskbar);
    const int clearOfTaskbar = std::min<int>(workArea().bottom, screenHeight - taskbar->height());
    expectInCorner(clearOfTaskbar, "at creation");

    ::SetWindowPos(panel.handle(), nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(panel.handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(screenWidth, screenHeight));
    expectInCorner(clearOfTaskbar, "after a display change");

    // A taskbar 40 pixels high appears: the work area shrinks and the shell says so.
    const RECT former = workArea();
    RECT smaller = former;
    smaller.bottom = screenHeight - 40;
    ASSERT_TRUE(::SystemParametersInfoW(SPI_SETWORKAREA, 0, &smaller, 0));
    ::SendMessageW(panel.handle(), WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    const RECT restored = former;
    ::SystemParametersInfoW(SPI_SETWORKAREA, 0, const_cast<RECT*>(&restored), 0);
    expectInCorner(screenHeight - 40, "after the work area shrank");
}

TEST_F(PanelShellHookTest, ADpiChangeKeepsThePanelInItsCorner) {
    // Windows suggests a rectangle for the new DPI (here 144: half as large again) where
    // the window happens to be; the panel takes its size and goes back to its corner.
    RECT suggested{10, 10, 10 + 348, 10 + 288};
    ::SendMessageW(panel.handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    const RECT r = panel.bounds();
    EXPECT_EQ(r.right - r.left, 348);
    EXPECT_EQ(r.bottom - r.top, 288);
    EXPECT_EQ(r.right, ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.bottom, ::GetSystemMetrics(SM_CYSCREEN));
    EXPECT_GT(r.top, ::GetSystemMetrics(SM_CYSCREEN) / 2);
}

}  // namespace
