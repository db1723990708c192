#include "app/main_window.h"
#include "ui/font.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace {

// GetWindowRect answers in screen coordinates. Mapping from a null window means from the screen,
// and the count of 2 converts the rectangle as its two corner points, so the result compares
// directly with the parent's clientRect.
RECT childRectInParent(HWND child) {
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT clientRect(HWND window) {
    RECT r{};
    ::GetClientRect(window, &r);
    return r;
}

// The buffer starts zeroed, so a position without an item gives an empty string. Text beyond 63
// characters would be cut.
std::wstring menuItemText(HMENU menu, int position) {
    wchar_t text[64]{};
    ::GetMenuStringW(menu, position, text, static_cast<int>(std::size(text)), MF_BYPOSITION);
    return text;
}

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // Set before create(), because the handler runs during creation. It saves the list's
        // handle at that moment, which shows later that the list existed by then.
        window.onCreated = [this](MainWindow& w) {
            ++createdCalls;
            listAtCreation = w.list().handle();
        };
        ASSERT_TRUE(window.create());
        // A fatal failure here keeps the test body from running, so the pixel values below are
        // never compared at another scale.
        ASSERT_EQ(window.dpi(), 96) << "the geometry below is for 96 DPI";
    }

    int createdCalls = 0;
    HWND listAtCreation = nullptr;
    MainWindow window;
};

TEST_F(MainWindowTest, StartsHiddenOnTheScreenWithItsTitle) {
    EXPECT_FALSE(window.visible());
    RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    const RECT r = window.bounds();
    RECT onScreen{};
    // The intersection equals the window's own rectangle only if no part of it lies outside the
    // screen. IntersectRect returns zero when the two do not overlap at all.
    EXPECT_TRUE(::IntersectRect(&onScreen, &r, &screen) && ::EqualRect(&onScreen, &r))
        << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom;
    EXPECT_EQ(window.caption(), L"ZephyrDesk");
}

TEST_F(MainWindowTest, CreationHandlerRunsOnceWithTheListInPlace) {
    EXPECT_EQ(createdCalls, 1);
    ASSERT_NE(listAtCreation, nullptr);
    EXPECT_EQ(listAtCreation, window.control(MainWindow::kListId));
    EXPECT_EQ(::GetParent(listAtCreation), window.handle());
}

TEST_F(MainWindowTest, TileCaptionsUseSimSunAt14PointsOrAStandIn) {
    // WM_GETFONT returns null for a control still using the system font, so the assertion below
    // also requires that a font was set.
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(window.list().handle(), WM_GETFONT, 0, 0));
    ASSERT_TRUE(font);
    LOGFONTW used{};
    ASSERT_TRUE(::GetObjectW(font, sizeof(used), &used));
    // A negative height asks for the character height rather than the cell height: 14 * 96 / 72 =
    // 18.67, rounded to 19.
    EXPECT_EQ(used.lfHeight, -19);  // 14 points at 96 DPI
    // Depends on the fonts of the machine running the test: without SimSun, the face of the
    // message font is expected.
    const std::wstring expectedFace = isFontInstalled(kSimSunFace) ? kSimSunFace : messageFont(96).lfFaceName;
    EXPECT_EQ(std::wstring(used.lfFaceName), expectedFace);
}

TEST_F(MainWindowTest, CloseRequestHidesAndKeepsTheWindow) {
    // The window starts hidden, so it has to be shown first; otherwise the check for a hidden
    // window would pass even if closing did nothing.
    window.setVisible(true);
    ::SendMessageW(window.handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindow(window.handle()));
    EXPECT_FALSE(window.visible());

    // The close box of the title bar goes the same way.
    window.setVisible(true);
    ::SendMessageW(window.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(::IsWindow(window.handle()));
    EXPECT_FALSE(window.visible());
}

// At any size the list fills the window below the title bar, which stays the place to
// drag the window by.
TEST_F(MainWindowTest, ResizeLaysOutTheListBelowTheTitleBar) {
    // Measured once at the initial size. The loop then requires the same height at every size
    // instead of a fixed number.
    const int titleBar = childRectInParent(window.list().handle()).top;
    EXPECT_GT(titleBar, 0);
    struct Case {
        int width, height;
    } cases[] = {{800, 600}, {1051, 650}, {400, 300}};
    for (const Case& c : cases) {
        ::SetWindowPos(window.handle(), nullptr, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER);
        const RECT client = clientRect(window.handle());
        const RECT list = childRectInParent(window.list().handle());
        EXPECT_EQ(list.left, client.left) << c.width;
        EXPECT_EQ(list.top, titleBar) << c.width;
        EXPECT_EQ(list.right, client.right) << c.width;
        EXPECT_EQ(list.bottom, client.bottom) << c.width;
        // The last pixel row above the list, a third of the way across and so well clear of the
        // close box at the right end. WM_NCHITTEST takes screen coordinates, hence the conversion.
        POINT aboveTheList{(client.left + client.right) / 3, titleBar - 1};
        ::ClientToScreen(window.handle(), &aboveTheList);
        EXPECT_EQ(::SendMessageW(window.handle(), WM_NCHITTEST, 0, MAKELPARAM(aboveTheList.x, aboveTheList.y)),
                  HTCAPTION)
            << c.width;
    }
}

TEST_F(MainWindowTest, MenuHoldsItsItemsInOrderWithTheirCheckMarks) {
    HMENU menu = window.menu().handle();
    const struct {
        const wchar_t* text;  // "" for a separator
        UINT id;
    } items[] = {
        {L"添加视频", MainWindow::kAddVideoCommand},  {L"重命名", MainWindow::kRenameCommand},
        {L"删除视频", MainWindow::kRemoveCommand},    {L"", 0},
        {L"随机播放", MainWindow::kShuffleCommand},   {L"所有显示器", MainWindow::kAllMonitorsCommand},
        {L"开机启动", MainWindow::kAutostartCommand}, {L"", 0},
        {L"退出程序", MainWindow::kExitCommand},
    };
    ASSERT_EQ(::GetMenuItemCount(menu), static_cast<int>(std::size(items)));
    for (int i = 0; i < static_cast<int>(std::size(items)); ++i) {
        EXPECT_EQ(menuItemText(menu, i), items[i].text) << i;
        EXPECT_EQ(::GetMenuItemID(menu, i), items[i].id) << i;
    }

    // The three switches show their choice as a check mark.
    const struct {
        UINT id;
        std::function<void(bool)> set;
    } switches[] = {
        {MainWindow::kShuffleCommand, [&](bool on) { window.setShuffleChecked(on); }},
        {MainWindow::kAllMonitorsCommand, [&](bool on) { window.setAllMonitorsChecked(on); }},
        {MainWindow::kAutostartCommand, [&](bool on) { window.setAutostartChecked(on); }},
    };
    for (const auto& item : switches) {
        const auto checked = [&] { return (::GetMenuState(menu, item.id, MF_BYCOMMAND) & MF_CHECKED) != 0; };
        EXPECT_FALSE(checked()) << item.id;
        item.set(true);
        EXPECT_TRUE(checked()) << item.id;
        item.set(false);
        EXPECT_FALSE(checked()) << item.id;
    }
}

TEST_F(MainWindowTest, MenuItemsAndChosenTilesReachTheirCallbacks) {
    std::vector<std::string> heard;
    window.onAddVideoCommand = [&] { heard.push_back("add"); };
    window.onAllMonitorsCommand = [&] { heard.push_back("monitors"); };
    window.onExitCommand = [&] { heard.push_back("exit"); };
    window.onTileChosen = [&](int position) { heard.push_back("tile " + std::to_string(position)); };
    window.list().addItem(L"first");
    window.list().addItem(L"second");

    ::SendMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(MainWindow::kAddVideoCommand, 0), 0);
    ::SendMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(MainWindow::kAllMonitorsCommand, 0), 0);
    ::SendMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(MainWindow::kExitCommand, 0), 0);
    NMITEMACTIVATE activation{};
    activation.hdr.hwndFrom = window.list().handle();
    activation.hdr.idFrom = MainWindow::kListId;
    activation.hdr.code = LVN_ITEMACTIVATE;
    activation.iItem = 1;  // the list's own count starts at 0
    ::SendMessageW(window.handle(), WM_NOTIFY, MainWindow::kListId, reinterpret_cast<LPARAM>(&activation));

    EXPECT_EQ(heard, (std::vector<std::string>{"add", "monitors", "exit", "tile 2"}));
}

TEST_F(MainWindowTest, TitleBarMovesTheWindowAndTheCloseBoxStaysClickable) {
    ::SetWindowPos(window.handle(), nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
    // Read after the resize, since hit() adds its offsets to this corner to get screen
    // coordinates.
    const RECT r = window.bounds();
    auto hit = [&](int x, int y) {
        return ::SendMessageW(window.handle(), WM_NCHITTEST, 0, MAKELPARAM(r.left + x, r.top + y));
    };
    EXPECT_EQ(hit(200, 15), HTCAPTION);
    // Still at title bar height, but 20 pixels from the right edge. HTCLIENT makes a press there
    // an ordinary click instead of the start of a drag.
    EXPECT_EQ(hit(800 - 20, 15), HTCLIENT);
    EXPECT_EQ(hit(400, 300), HTCLIENT);
    // Columns of an 800 pixel wide window run from 0 to 799, so this is the outermost one, where
    // the resize border must answer.
    EXPECT_EQ(hit(799, 300), HTRIGHT);
    EXPECT_EQ(hit(799, 599), HTBOTTOMRIGHT);
}

// Moved to a monitor of another DPI (or the scale changed), the window takes the size
// Windows suggests, but never more than the work area, and the tiles are made anew.
TEST_F(MainWindowTest, AfterADpiChangeItStaysWithinTheWorkAreaAndRemakesTheTiles) {
    int remade = 0;
    window.onDpiChanged = [&] { ++remade; };
    RECT work{};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    // The first rectangle measures 2102 by 1300. The second is 600 by 400 with only its top-left
    // 200 by 100 inside the work area, so it tests position more than size.
    const struct {
        const char* name;
        RECT suggested;
    } cases[] = {
        {"larger than the screen", RECT{75, 75, 75 + 2102, 75 + 1300}},
        {"past the bottom-right corner", RECT{work.right - 200, work.bottom - 100, work.right + 400, work.bottom + 300}},
        {"inside", RECT{60, 40, 460, 340}},
    };
    for (const auto& c : cases) {
        ::SendMessageW(window.handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&c.suggested));
        const RECT r = window.bounds();
        EXPECT_GE(r.left, work.left) << c.name;
        EXPECT_GE(r.top, work.top) << c.name;
        EXPECT_LE(r.right, work.right) << c.name;
        EXPECT_LE(r.bottom, work.bottom) << c.name;
    }
    // The window still has the rectangle of the last case, so "inside" must stay at the end of the
    // table.
    EXPECT_EQ(window.bounds().left, 60) << "a suggestion that fits is taken as it is";
    EXPECT_EQ(window.bounds().right, 460);
    // One call for each message, although all three carry the same DPI of 144.
    EXPECT_EQ(remade, 3);
}

}  // namespace
