// The real program at a high DPI on a small screen (the test desktop is 1280×720): its
// windows follow the DPI, MainWindow stays within the work area, and the tiles' pictures
// grow with the DPI like their captions. Wine takes the DPI from the user's LogPixels
// setting when a program starts.

#include "app/hotkey_actions.h"
#include "app/main_window.h"
#include "e2e/program_folder.h"
#include "globals/globals.h"
#include "playback/control_panel.h"
#include "support/dev_shell.h"
#include "support/log_pixels.h"
#include "support/solid_bmp.h"
#include "support/test_data.h"
#include "util/unique_handle.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr DWORD kTimeoutMs = 20000;
constexpr std::uint8_t kCoverRed = 30, kCoverGreen = 200, kCoverBlue = 90;

int scaled(int designPixels, int dpi) { return ::MulDiv(designPixels, dpi, 96); }

// The bounding box of the screen's pixels of the cover's colour within `area`.
RECT colourBox(const RECT& area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    WindowDc screen(nullptr);
    UniqueMemoryDc memory(::CreateCompatibleDC(screen.get()));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap bitmap(::CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    {
        SelectedObject selected(memory.get(), bitmap.get());
        ::BitBlt(memory.get(), 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY);
    }
    RECT box{width, height, -1, -1};
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    const std::uint32_t wanted = (kCoverRed << 16) | (kCoverGreen << 8) | kCoverBlue;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((pixels[y * width + x] & 0xFFFFFF) != wanted) continue;
            box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                       std::max<LONG>(box.bottom, y + 1)};
        }
    }
    return box;
}

class HighDpiTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // Screen pixels in this process too, whatever the DPI.
        ::SetProcessDPIAware();
        folder.writeLibrary({testDataPath("solid_blue_160x90_12s.mp4")});
        folder.keepTrace();
        ::CreateDirectoryW(folder.file(L"Shipintupinmulu").c_str(), nullptr);
        folder.writeFile(L"Shipintupinmulu\\0.jpg", solidBmp(1280, 720, kCoverBlue, kCoverGreen, kCoverRed));
        shell = startDevShell(L"win7");
        ASSERT_TRUE(shell);
    }
    void TearDown() override { folder.printTraceIfFailed(); }

    ProgramFolder folder;
    std::optional<ChildProcess> shell;
};

TEST_P(HighDpiTest, MainWindowFitsTheWorkAreaAndTheTilesPicturesFollowTheDpi) {
    const int dpi = GetParam();
    ScopedLogPixels setting(static_cast<DWORD>(dpi));
    ASSERT_TRUE(setting.set());
    std::optional<ChildProcess> program = folder.startProgram();
    ASSERT_TRUE(program);
    const HWND mainWindow = findMainWindow();
    const HWND panel = waitForWindow(ControlPanel::kClassName, nullptr, kTimeoutMs);
    ASSERT_TRUE(panel);

    // The program runs at that DPI: the panel has its design size scaled.
    RECT r{};
    ::GetWindowRect(panel, &r);
    ASSERT_EQ(r.right - r.left, scaled(ControlPanel::kWidth, dpi)) << "the program does not run at " << dpi << " DPI";
    EXPECT_EQ(r.bottom - r.top, scaled(ControlPanel::kHeight, dpi));

    ::PostMessageW(mainWindow, WM_HOTKEY, kShowHideHotkey, MAKELPARAM(MOD_CONTROL | MOD_ALT, VK_INSERT));
    ASSERT_TRUE(waitUntil([&] { return ::IsWindowVisible(mainWindow) != FALSE; }, kTimeoutMs))
        << (program->running() ? "the program runs" : "the program has ended");
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    ::GetWindowRect(mainWindow, &r);
    EXPECT_GE(r.left, work.left);
    EXPECT_GE(r.top, work.top);
    EXPECT_LE(r.right, work.right);
    EXPECT_LE(r.bottom, work.bottom);
    std::printf("%d DPI: MainWindow %ld,%ld %ldx%ld in a work area of %ldx%ld\n", dpi, r.left, r.top,
                r.right - r.left, r.bottom - r.top, work.right - work.left, work.bottom - work.top);

    // The cover's picture on the tile, once it has come: its design size at this DPI.
    RECT picture{};
    EXPECT_TRUE(waitUntil(
        [&] {
            picture = colourBox(r);
            return picture.right - picture.left >= scaled(kThumbnailWidth, dpi) - 1;
        },
        kTimeoutMs))
        << "picture " << picture.right - picture.left << "x" << picture.bottom - picture.top;
    EXPECT_NEAR(picture.right - picture.left, scaled(kThumbnailWidth, dpi), 1);
    EXPECT_NEAR(picture.bottom - picture.top, scaled(kThumbnailHeight, dpi), 1);

    ::PostMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(MainWindow::kExitCommand, 0), 0);
    EXPECT_EQ(program->waitForExit(kTimeoutMs), 0u);
}

INSTANTIATE_TEST_SUITE_P(Dpi, HighDpiTest, testing::Values(144, 192),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

}  // namespace
