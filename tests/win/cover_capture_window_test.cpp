// CoverCaptureWindow run as the program runs it, through its message loop, while the
// test acts on it from another thread as a user would: clicks, closing, looking at the
// screen.

#include "aplayer_test_support.h"
#include "e2e/process_helpers.h"
#include "globals/globals.h"
#include "library/cover_capture_window.h"
#include "support/dialog_driver.h"
#include "support/engine_waits.h"
#include "ui/font.h"
#include "util/unique_handle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

namespace {

constexpr DWORD kWindowTimeoutMs = 20000;
// 12 s: what the test sees on the screen is still there when its click is handled.
constexpr char kVideo[] = "solid_magenta_160x90_12s.mp4";
constexpr Rgb kMagenta{192, 0, 192};
constexpr Rgb kGrey{128, 128, 128};  // the test tool's window (GRAY_BRUSH)
constexpr wchar_t kVideoWindowClass[] = L"ZephyrDeskVideoWindow";

struct CaptureWindows {
    HWND window = nullptr;
    HWND player = nullptr;  // the engine's window, owned by `window`
    HWND hint = nullptr;    // owned by the player
};

struct OwnedSearch {
    HWND owner;
    const wchar_t* className;
    HWND found = nullptr;
};

BOOL CALLBACK matchOwned(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<OwnedSearch*>(lParam);
    wchar_t className[64]{};
    ::GetClassNameW(window, className, 64);
    if (::GetWindow(window, GW_OWNER) == search->owner && ::lstrcmpiW(className, search->className) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND ownedWindow(HWND owner, const wchar_t* className) {
    OwnedSearch search{owner, className};
    ::EnumWindows(matchOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

CaptureWindows waitForCaptureWindows() {
    CaptureWindows w;
    waitUntil(
        [&] {
            w.window = ::FindWindowW(CoverCaptureWindow::kClassName, nullptr);
            w.player = w.window ? ownedWindow(w.window, kVideoWindowClass) : nullptr;
            w.hint = w.player ? ownedWindow(w.player, L"Edit") : nullptr;
            return w.hint && ::IsWindowVisible(w.window);
        },
        kWindowTimeoutMs);
    return w;
}

POINT screenCentre() { return {::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2}; }

bool waitForVideoPicture() {
    const POINT c = screenCentre();
    return waitUntil([&] { return isNear(screenPixel(c.x, c.y), kMagenta); }, kEngineOpenWaitMs);
}

void click(HWND window, UINT down, UINT up) {
    const LPARAM at = MAKELPARAM(10, 10);
    ::PostMessageW(window, down, 0, at);
    ::PostMessageW(window, up, 0, at);
}

// The pixel of a 24-bit bottom-up BMP file image at (x, y) counted from the top.
Rgb bmpPixel(const std::vector<std::uint8_t>& file, int x, int y) {
    std::int32_t width = 0, height = 0;
    std::memcpy(&width, &file[18], 4);
    std::memcpy(&height, &file[22], 4);
    const size_t row = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    const std::uint8_t* p = &file[54 + (height - 1 - y) * row + x * 3];
    return {p[2], p[1], p[0]};
}

// The hint is set in SimSun (or the face that stands in for it) and shows all of its text.
void expectWholeTextInSimSun(HWND hint) {
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(hint, WM_GETFONT, 0, 0));
    LOGFONTW face{};
    ASSERT_TRUE(font && ::GetObjectW(font, sizeof(face), &face));
    const std::wstring expected = isFontInstalled(kSimSunFace) ? kSimSunFace : messageFont(96).lfFaceName;
    EXPECT_EQ(std::wstring(face.lfFaceName), expected);

    WindowDc dc(hint);
    SIZE text{};
    {
        SelectedObject selected(dc.get(), font);
        const std::wstring hintText = CoverCaptureWindow::kHintText;
        ::GetTextExtentPoint32W(dc.get(), hintText.c_str(), static_cast<int>(hintText.size()), &text);
    }
    RECT client{};
    ::GetClientRect(hint, &client);
    EXPECT_GT(client.right, text.cx) << "the hint's text is cut off";
}

class CoverCaptureWindowTest : public testing::Test {
protected:
    void SetUp() override {
        initGlobals();
        globals().pendingVideoPath = testDataPath(kVideo);
    }

    // Shows the window as the add-video command does, owned by a window that is active
    // as MainWindow is, while `drive` acts on it from another thread. Should the driver
    // leave it open, the window is closed so that the test ends.
    void runWindow(const std::function<void(const CaptureWindows&)>& drive) {
        owner.reset(::CreateWindowExW(0, L"Static", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                                      nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr));
        ASSERT_TRUE(owner);
        ::SetForegroundWindow(owner.get());
        std::atomic<bool> done{false};
        std::thread driver([&] {
            const CaptureWindows windows = waitForCaptureWindows();
            drive(windows);
            done = true;
            if (!waitUntil([&] { return !::IsWindow(windows.window); }, kWindowTimeoutMs)) {
                ADD_FAILURE() << "the window is still open";
                ::PostMessageW(windows.window, WM_CLOSE, 0, 0);
            }
        });
        showCoverCaptureWindow(owner.get());
        driver.join();
        EXPECT_TRUE(done);
    }

    UniqueWindow owner;
};

TEST_F(CoverCaptureWindowTest, CoversTheScreenAboveOtherWindowsWithThePictureAndTheHintOnTop) {
    runWindow([this](const CaptureWindows& w) {
        ASSERT_TRUE(w.window && w.player && w.hint) << "window " << w.window << " player " << w.player;
        RECT window{}, player{};
        ::GetWindowRect(w.window, &window);
        ::GetWindowRect(w.player, &player);
        EXPECT_EQ(window.left, 0);
        EXPECT_EQ(window.top, 0);
        EXPECT_EQ(window.right, ::GetSystemMetrics(SM_CXSCREEN));
        EXPECT_EQ(window.bottom, ::GetSystemMetrics(SM_CYSCREEN));
        EXPECT_TRUE(::EqualRect(&window, &player));
        EXPECT_TRUE(::GetWindowLongW(w.window, GWL_EXSTYLE) & WS_EX_TOPMOST);
        EXPECT_EQ(::GetWindow(w.window, GW_OWNER), owner.get());
        EXPECT_EQ(::GetForegroundWindow(), w.window) << "the keyboard goes to the window";

        EXPECT_TRUE(waitForVideoPicture()) << "the video does not reach the screen";
        // The hint is what the screen shows at its place; the picture everywhere else.
        RECT hint{};
        ::GetWindowRect(w.hint, &hint);
        EXPECT_EQ(::WindowFromPoint(POINT{(hint.left + hint.right) / 2, (hint.top + hint.bottom) / 2}), w.hint);
        EXPECT_EQ(::WindowFromPoint(screenCentre()), w.player);
        EXPECT_EQ(windowText(w.hint), CoverCaptureWindow::kHintText);
        expectWholeTextInSimSun(w.hint);

        // Raised again (activated, or put on top by another program), the window keeps its
        // picture and the hint in front of it.
        ::SetWindowPos(w.window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        EXPECT_EQ(::WindowFromPoint(screenCentre()), w.player);
        EXPECT_EQ(::WindowFromPoint(POINT{(hint.left + hint.right) / 2, (hint.top + hint.bottom) / 2}), w.hint);
        ::PostMessageW(w.window, WM_CLOSE, 0, 0);
    });
}

TEST_F(CoverCaptureWindowTest, LeftClickTakesTheScreenAsCoverAndCloses) {
    RECT hint{};
    runWindow([&](const CaptureWindows& w) {
        ASSERT_TRUE(waitForVideoPicture());
        ::GetWindowRect(w.hint, &hint);
        click(w.player, WM_LBUTTONDOWN, WM_LBUTTONUP);
    });
    const AppGlobals& g = globals();
    EXPECT_EQ(g.coverCaptured, 1);
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    const size_t row = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    ASSERT_EQ(g.coverImage.size(), 54 + row * height);
    EXPECT_EQ(g.coverImage[0], 'B');
    EXPECT_EQ(g.coverImage[1], 'M');
    const Rgb centre = bmpPixel(g.coverImage, width / 2, height / 2);
    EXPECT_TRUE(isNear(centre, kMagenta)) << centre.red << "," << centre.green << "," << centre.blue;
    // The hint in the top-left corner is in the picture, upright.
    const Rgb atHint = bmpPixel(g.coverImage, (hint.left + hint.right) / 2, hint.top + 2);
    EXPECT_FALSE(isNear(atHint, kMagenta));
    const Rgb belowHint = bmpPixel(g.coverImage, (hint.left + hint.right) / 2, hint.bottom + 10);
    EXPECT_TRUE(isNear(belowHint, kMagenta));
    EXPECT_EQ(g.pendingVideoPath, testDataPath(kVideo)) << "the window only reads it";
}

TEST_F(CoverCaptureWindowTest, OtherButtonsDoNothing) {
    runWindow([](const CaptureWindows& w) {
        ASSERT_TRUE(waitForVideoPicture());
        // Sent, not posted: each has been handled when the call returns.
        for (const UINT message : {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP}) {
            DWORD_PTR result = 0;
            EXPECT_TRUE(::SendMessageTimeoutW(w.player, message, 0, MAKELPARAM(10, 10), SMTO_NORMAL,
                                              kWindowTimeoutMs, &result))
                << "the window did not handle message " << message;
        }
        EXPECT_TRUE(::IsWindow(w.window));
        EXPECT_EQ(globals().coverCaptured, 0);
        ::PostMessageW(w.window, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(globals().coverCaptured, 0);
    EXPECT_TRUE(globals().coverImage.empty());
}

TEST_F(CoverCaptureWindowTest, ClosingWithoutAClickTakesNothing) {
    struct Case {
        const char* how;
        std::function<void(HWND)> close;
    } cases[] = {
        {"close request", [](HWND w) { ::PostMessageW(w, WM_CLOSE, 0, 0); }},
        {"Esc", [](HWND w) { ::PostMessageW(w, WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"Esc on the keyboard", [](HWND) { pressKey(VK_ESCAPE); }},
    };
    for (const Case& c : cases) {
        initGlobals();
        globals().pendingVideoPath = testDataPath(kVideo);
        HWND player = nullptr;
        runWindow([&](const CaptureWindows& w) {
            player = w.player;
            c.close(w.window);
        });
        EXPECT_EQ(globals().coverCaptured, 0) << c.how;
        EXPECT_TRUE(globals().coverImage.empty()) << c.how;
        EXPECT_FALSE(::IsWindow(player)) << c.how << ": the player outlived the window";
        EXPECT_EQ(::GetForegroundWindow(), owner.get()) << c.how << ": the owner is not active again";
    }
}

TEST_F(CoverCaptureWindowTest, AVideoThatEndsStartsAgainSoThatEveryFrameStaysWithinReach) {
    globals().pendingVideoPath = testDataPath("solid_teal_160x90_1s.mp4");
    runWindow([](const CaptureWindows& w) {
        const POINT c = screenCentre();
        const auto showsTeal = [&] { return isNear(screenPixel(c.x, c.y), Rgb{0, 160, 160}); };
        ASSERT_TRUE(waitUntil(showsTeal, kEngineOpenWaitMs));
        // Well past the end of the 1 s video: it went off and plays again.
        EXPECT_TRUE(waitUntil([&] { return !showsTeal(); }, videoEndWaitMs(1000))) << "the video never ended";
        EXPECT_TRUE(waitUntil(showsTeal, kEngineOpenWaitMs)) << "the video did not start again";
        ::PostMessageW(w.window, WM_CLOSE, 0, 0);
    });
}

// A grey window of another program behind: the black that the click takes is the
// window's own picture of a video that cannot play, not whatever the screen showed.
TEST_F(CoverCaptureWindowTest, AVideoThatCannotPlayGivesABlackCover) {
    std::optional<ChildProcess> behind = ChildProcess::start(COVER_WINDOW_EXE_W, {L"maximized"});
    ASSERT_TRUE(behind);
    const POINT c = screenCentre();
    ASSERT_TRUE(waitUntil([&] { return isNear(screenPixel(c.x, c.y), kGrey); }, kWindowTimeoutMs))
        << "the grey window does not show";

    globals().pendingVideoPath = testDataPath("not_a_video.mp4");
    runWindow([&](const CaptureWindows& w) {
        ASSERT_TRUE(waitUntil([&] { return isNear(screenPixel(c.x, c.y), Rgb{0, 0, 0}, 16); }, kWindowTimeoutMs))
            << "the window does not cover the screen";
        click(w.player, WM_LBUTTONDOWN, WM_LBUTTONUP);
    });
    const AppGlobals& g = globals();
    EXPECT_EQ(g.coverCaptured, 1);
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    ASSERT_EQ(g.coverImage.size(), 54 + ((static_cast<size_t>(width) * 3 + 3) & ~size_t{3}) * height);
    const Rgb centre = bmpPixel(g.coverImage, width / 2, height / 2);
    EXPECT_TRUE(isNear(centre, Rgb{0, 0, 0}, 16)) << centre.red << "," << centre.green << "," << centre.blue;
}

}  // namespace
