/*
 * Drives a real control panel window by sending it the messages that clicks, drags and keys
 * produce, then looks at its child windows and at what its callbacks reported. The fixture creates
 * the panel on the test's thread and collects button clicks and volumes in two vectors.
 * SendMessageW returns only after the message is handled, so results can be checked at once
 * without a message loop. A last test loads the panel's pictures straight from the resources.
 */
#include "playback/control_panel.h"
#include "ui/resource_image.h"

#include "resource_ids.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

// GetWindowRect gives screen coordinates; a null source window means the screen. The count of 2
// maps both corners of the RECT as points, so the result can be compared with the parent's client
// area.
RECT rectInParent(HWND child) {
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Holds up to 63 characters; longer text would come back cut.
std::wstring textOf(HWND window) {
    wchar_t text[64]{};
    ::GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    return text;
}

// What the slider itself sends when the user moves it: the new position, then the
// notification to its parent (the volume box).
void moveSliderAsTheUserDoes(const ControlPanel& panel, int position, int code = TB_THUMBTRACK) {
    ::SendMessageW(panel.volumeSlider(), TBM_SETPOS, TRUE, position);
    ::SendMessageW(panel.volumeBox(), WM_VSCROLL, MAKEWPARAM(code, position),
                   reinterpret_cast<LPARAM>(panel.volumeSlider()));
}

class ControlPanelTest : public testing::Test {
protected:
    void SetUp() override {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // the pictures decode through WIC
        // The callbacks are set before create() because onCreated is expected to fire during it;
        // set later, createdCalls would stay 0.
        panel.onCreated = [this](ControlPanel&) { ++createdCalls; };
        panel.onPrevious = [this] { clicks.push_back("previous"); };
        panel.onPlayPause = [this] { clicks.push_back("play"); };
        panel.onNext = [this] { clicks.push_back("next"); };
        panel.onVolumeChanged = [this](int volume) { volumes.push_back(volume); };
        ASSERT_TRUE(panel.create());
        // A fatal failure in SetUp skips the test body, so at another DPI the tests stop here
        // rather than report misleading positions.
        ASSERT_EQ(panel.dpi(), 96) << "the geometry below is for 96 DPI";
    }
    void TearDown() override { ::CoUninitialize(); }

    ControlPanel panel;
    int createdCalls = 0;
    std::vector<std::string> clicks;
    std::vector<int> volumes;
};

// True when the intersection equals the inner rectangle; shared edges are allowed. An inner
// rectangle without area gives false, because IntersectRect then reports no overlap, so a control
// of zero size fails too.
bool inside(const RECT& inner, const RECT& outer) {
    RECT both{};
    return ::IntersectRect(&both, &inner, &outer) && ::EqualRect(&both, &inner);
}

std::string describe(const RECT& r) {
    return std::to_string(r.left) + ',' + std::to_string(r.top) + ',' + std::to_string(r.right) + ',' +
           std::to_string(r.bottom);
}

TEST_F(ControlPanelTest, VisibleFromCreationWithItsControlsInPlace) {
    EXPECT_EQ(createdCalls, 1);
    EXPECT_TRUE(panel.visible());
    RECT client{};
    ::GetClientRect(panel.handle(), &client);

    const HWND key = panel.control(ControlPanel::kVolumeKeyId);
    const HWND previous = panel.control(ControlPanel::kPreviousId);
    const HWND play = panel.control(ControlPanel::kPlayId);
    const HWND next = panel.control(ControlPanel::kNextId);
    struct Case {
        HWND control;
        const wchar_t* text;  // null: not checked
    } cases[] = {{previous, L"上一首"}, {play, L"播放"}, {next, L"下一首"}, {key, nullptr}, {panel.volumeBox(), nullptr}};
    // The parent check comes before the position check, since rectInParent() is only comparable
    // with the panel's client area if the panel is the direct parent.
    for (const Case& c : cases) {
        ASSERT_TRUE(c.control);
        EXPECT_EQ(::GetParent(c.control), panel.handle());
        EXPECT_TRUE(inside(rectInParent(c.control), client)) << describe(rectInParent(c.control));
        if (c.text) {
            EXPECT_EQ(textOf(c.control), c.text);
        }
    }
    // One row along the bottom, left to right, none over another; the volume box stands
    // above its key.
    const HWND row[] = {key, previous, play, next};
    // Compares neighbours only, which is enough for the whole row. The right edge of a RECT is
    // exclusive, so controls that touch (one ending at 80, the next starting at 80) still pass.
    for (std::size_t i = 1; i < std::size(row); ++i) {
        const RECT left = rectInParent(row[i - 1]), right = rectInParent(row[i]);
        EXPECT_LE(left.right, right.left) << i;
        EXPECT_EQ(left.top, right.top) << i;
        EXPECT_EQ(left.bottom, right.bottom) << i;
    }
    const RECT keyRect = rectInParent(key), box = rectInParent(panel.volumeBox());
    EXPECT_GE(box.left, keyRect.left);
    EXPECT_LE(box.right, keyRect.right);
    // Only the middle of the box must lie above the key, so a small overlap is accepted. With a
    // box from 100 to 200 and a key starting at 160, the middle is 150 and the check holds.
    EXPECT_LT((box.top + box.bottom) / 2, keyRect.top) << describe(box) << " over " << describe(keyRect);

    EXPECT_EQ(::GetParent(panel.volumeSlider()), panel.volumeBox());
    RECT boxClient{};
    ::GetClientRect(panel.volumeBox(), &boxClient);
    EXPECT_TRUE(inside(rectInParent(panel.volumeSlider()), boxClient));
    EXPECT_TRUE(::GetWindowLongPtrW(panel.volumeSlider(), GWL_STYLE) & TBS_VERT);
    // The range starts at 1, not 0. Together with the inverted scale tested below, it keeps
    // volumes between 1 and 100.
    EXPECT_EQ(::SendMessageW(panel.volumeSlider(), TBM_GETRANGEMIN, 0, 0), 1);
    EXPECT_EQ(::SendMessageW(panel.volumeSlider(), TBM_GETRANGEMAX, 0, 0), 100);
}

TEST_F(ControlPanelTest, RefusesToClose) {
    ::SendMessageW(panel.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);  // Alt+F4
    ::SendMessageW(panel.handle(), WM_CLOSE, 0, 0);
    // Default handling of WM_CLOSE destroys a window, so the handle staying valid shows that the
    // panel handles the message itself.
    EXPECT_TRUE(::IsWindow(panel.handle()));
    EXPECT_TRUE(panel.visible());
}

TEST_F(ControlPanelTest, ButtonsReachTheProgram) {
    for (const int id : {ControlPanel::kPreviousId, ControlPanel::kPlayId, ControlPanel::kNextId}) {
        ::SendMessageW(panel.control(id), BM_CLICK, 0, 0);
    }
    EXPECT_EQ(clicks, (std::vector<std::string>{"previous", "play", "next"}));
}

TEST_F(ControlPanelTest, VolumeKeyTogglesTheVolumeBox) {
    EXPECT_FALSE(panel.volumeBoxShown());  // closed until the user opens it
    const HWND key = panel.control(ControlPanel::kVolumeKeyId);
    ::SendMessageW(key, BM_CLICK, 0, 0);
    EXPECT_TRUE(panel.volumeBoxShown());
    // IsWindowVisible also requires every ancestor to be visible, so this covers the box and the
    // panel along with the slider.
    EXPECT_TRUE(::IsWindowVisible(panel.volumeSlider()));
    ::SendMessageW(key, BM_CLICK, 0, 0);
    EXPECT_FALSE(panel.volumeBoxShown());
}

TEST_F(ControlPanelTest, PlayButtonShowsWhatTheEngineDoes) {
    const HWND play = panel.control(ControlPanel::kPlayId);
    panel.showPlaying(true);
    // The caption names what a click would do next, not the current state: while playing it offers
    // pause, otherwise play.
    EXPECT_EQ(textOf(play), L"暂停");
    panel.showPlaying(false);
    EXPECT_EQ(textOf(play), L"播放");
}

TEST_F(ControlPanelTest, EachSliderPositionReachedGivesItsVolumeOnce) {
    moveSliderAsTheUserDoes(panel, 61);
    moveSliderAsTheUserDoes(panel, 61, TB_THUMBPOSITION);  // the end of the same drag
    moveSliderAsTheUserDoes(panel, 61, TB_ENDTRACK);
    moveSliderAsTheUserDoes(panel, 100);
    moveSliderAsTheUserDoes(panel, 1);
    // Volume is 101 minus the position, as the top of a vertical slider is its minimum: 61 gives
    // 40, 100 gives 1 and 1 gives 100. The two further notifications at 61 add nothing, because
    // the position has not changed since the last report.
    EXPECT_EQ(volumes, (std::vector<int>{40, 1, 100}));

    // The keyboard moves the real slider, which notifies by itself.
    volumes.clear();
    ::SendMessageW(panel.volumeSlider(), WM_KEYDOWN, VK_DOWN, 0);
    // The slider stood at 1 after the last move, and the down key goes one step towards the larger
    // positions: 2, hence volume 99.
    EXPECT_EQ(panel.volumeSliderPosition(), 2);
    EXPECT_EQ(volumes, (std::vector<int>{99}));
}

TEST_F(ControlPanelTest, SettingTheSliderDoesNotReportAVolume) {
    // Values outside 1 to 100 are clamped: 101 shows 100, while 0 and -20 show 1.
    struct Case {
        int set, shown;
    } cases[] = {{66, 66}, {1, 1}, {100, 100}, {101, 100}, {0, 1}, {-20, 1}};  // kept at the nearest end
    for (const Case& c : cases) {
        panel.setVolumeSliderPosition(c.set);
        EXPECT_EQ(panel.volumeSliderPosition(), c.shown) << c.set;
    }
    EXPECT_TRUE(volumes.empty());
    // A later move from the clamped end still counts as a change.
    moveSliderAsTheUserDoes(panel, 99);
    // The last case left the slider at 1. Moving it to 99 gives 101 - 99 = 2, and that is the sole
    // report, since the programmatic changes before it were silent.
    EXPECT_EQ(volumes, (std::vector<int>{2}));
}

TEST(ControlPanelPictures, AreBuiltIntoTheResources) {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Width and height differ on purpose, so swapped dimensions would fail the size checks.
    for (const int id : {IDR_VOLUME_KEY_ICON, IDR_VOLUME_BOX_PICTURE}) {
        // Decoded at another size than drawn, as at 144 DPI.
        const UniqueBitmap picture = loadResourceImage(id, 24, 36);
        ASSERT_TRUE(picture) << id;
        BITMAP info{};
        ::GetObjectW(picture.get(), sizeof(info), &info);
        EXPECT_EQ(info.bmWidth, 24);
        EXPECT_EQ(info.bmHeight, 36);
    }
    EXPECT_FALSE(loadResourceImage(9999, 16, 16));  // no such picture: none, no crash
    ::CoUninitialize();
}

}  // namespace
