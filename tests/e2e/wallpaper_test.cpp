// The real program on each stand-in desktop layout: where the engine's window lands,
// the video seen on the screen behind the icons, the titles, the advance to the next
// video, and the shell's own wallpaper at exit.

#include "app/main_window.h"
#include "e2e/desktop_windows.h"
#include "e2e/program_folder.h"
#include "support/engine_waits.h"
#include "support/screen_colour.h"
#include "support/test_data.h"
#include "support/wine_app_version.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace {

constexpr DWORD kWindowTimeoutMs = 20000;
constexpr Rgb kMagenta{192, 0, 192};
constexpr Rgb kBlue{32, 96, 224};

bool screenShows(const Rgb& colour) {
    return waitUntil([&] { return isNear(screenCentrePixel(), colour); }, kEngineOpenWaitMs);
}

struct Layout {
    const wchar_t* devshellLayout;
    const wchar_t* reportedWindows;  // Wine's version setting for the program; null: the
                                     // prefix's own, Windows 7
    const char* name;
};

int countLines(const std::string& text, const std::string& line) {
    int count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
    return count;
}

class WallpaperTest : public testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        // Both still playing when the test looks at them; the first one's end is followed.
        folder.writeLibrary({testDataPath("solid_magenta_160x90_12s.mp4"), testDataPath("solid_blue_160x90_12s.mp4")});
        log = folder.file(L"devshell.log");
    }

    ProgramFolder folder;
    std::wstring log;
};

TEST_P(WallpaperTest, PlaysBehindTheIconsAdvancesAndRestoresTheWallpaperAtExit) {
    const Layout& layout = GetParam();
    std::optional<ScopedWineAppVersion> version;
    if (layout.reportedWindows) {
        version.emplace(L"zephyrdesk.exe", layout.reportedWindows);
        ASSERT_TRUE(version->set());
    }

    std::optional<ChildProcess> shell = startDevShell(layout.devshellLayout, log);
    ASSERT_TRUE(shell);
    const HWND progman = findProgman();
    ASSERT_TRUE(progman);

    std::optional<ChildProcess> program = folder.startProgram();
    ASSERT_TRUE(program);
    const HWND mainWindow = findMainWindow();
    EXPECT_FALSE(::IsWindowVisible(mainWindow));

    // The engine's window: a child of the layout's host, at (0, 0) with the screen's size.
    const HWND host = expectedHost(layout.devshellLayout, progman);
    ASSERT_TRUE(host);
    HWND video = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (video = ::FindWindowExW(host, nullptr, kVideoWindowClass, nullptr)) != nullptr; },
                          kWindowTimeoutMs))
        << "no video window in the host; found: " << videoWindowsFound();
    const RECT r = boundsInParent(video);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom, ::GetSystemMetrics(SM_CYSCREEN));

    if (std::wstring(layout.devshellLayout) == L"win11") {
        // A layered window, opaque, behind the icon view, in front of the static wallpaper.
        EXPECT_TRUE(::GetWindowLongPtrW(video, GWL_EXSTYLE) & WS_EX_LAYERED);
        BYTE alpha = 0;
        DWORD flags = 0;
        EXPECT_TRUE(::GetLayeredWindowAttributes(video, nullptr, &alpha, &flags));
        EXPECT_EQ(alpha, 255);
        EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
        const HWND icons = ::FindWindowExW(progman, nullptr, L"SHELLDLL_DefView", nullptr);
        const HWND worker = ::FindWindowExW(progman, nullptr, L"WorkerW", nullptr);
        EXPECT_EQ(::GetWindow(icons, GW_HWNDNEXT), video);
        EXPECT_EQ(::GetWindow(video, GW_HWNDNEXT), worker);
    }

    // The first video plays behind the icons and names both titles (the frame draws the
    // caption); when it ends, the second one follows.
    EXPECT_TRUE(waitUntil([&] { return windowText(mainWindow) == L"solid_magenta_160x90_12s"; }, kWindowTimeoutMs));
    EXPECT_TRUE(screenShows(kMagenta)) << "the first video is not seen on the screen";
    EXPECT_TRUE(waitUntil([&] { return windowText(mainWindow) == L"solid_blue_160x90_12s"; },
                          videoEndWaitMs(kLongClipMs)))
        << "still " << windowText(mainWindow).size() << " characters: the end of the first video was not followed";
    EXPECT_TRUE(screenShows(kBlue)) << "the second video is not seen on the screen";

    const std::string startLog = readWholeFile(log);
    ::PostMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(MainWindow::kExitCommand, 0), 0);
    EXPECT_EQ(program->waitForExit(kWindowTimeoutMs), 0u);
    EXPECT_FALSE(::IsWindow(video));

    // At exit the shell was asked to paint the user's wallpaper again, and the worker was
    // hidden and shown again.
    const std::string exitLog = readWholeFile(log).substr(startLog.size());
    EXPECT_EQ(countLines(exitLog, "wallpaper set"), 1) << exitLog;
    EXPECT_NE(exitLog.find("hide WorkerW"), std::string::npos) << exitLog;
    EXPECT_NE(exitLog.find("show WorkerW"), std::string::npos) << exitLog;
    EXPECT_LT(exitLog.find("hide WorkerW"), exitLog.find("show WorkerW")) << exitLog;

    if (std::wstring(layout.devshellLayout) == L"win7") {
        // Windows 7: the worker was closed at start, and not hidden and shown then.
        EXPECT_EQ(countLines(startLog, "close WorkerW"), 1) << startLog;
        EXPECT_EQ(countLines(startLog, "hide WorkerW"), 0) << startLog;
    } else {
        EXPECT_EQ(countLines(startLog, "close WorkerW"), 0) << startLog;
        EXPECT_EQ(countLines(startLog, "hide WorkerW"), 1) << startLog;
        EXPECT_EQ(countLines(startLog, "show WorkerW"), 1) << startLog;
    }
}

// Log-off or shut-down: the program lets it go ahead and then ends as its exit command
// does, the user's wallpaper painted again.
TEST(WallpaperSessionEndTest, EndsWithTheSessionAsTheExitCommandDoes) {
    ProgramFolder folder;
    folder.writeLibrary({testDataPath("solid_blue_160x90_12s.mp4")});
    folder.keepTrace();
    const std::wstring log = folder.file(L"devshell.log");
    std::optional<ChildProcess> shell = startDevShell(L"win7", log);
    ASSERT_TRUE(shell);
    std::optional<ChildProcess> program = folder.startProgram();
    ASSERT_TRUE(program);
    const HWND mainWindow = findMainWindow();
    ASSERT_TRUE(mainWindow);
    ASSERT_TRUE(waitUntil([&] { return windowText(mainWindow) == L"solid_blue_160x90_12s"; }, kWindowTimeoutMs));
    const size_t startLogSize = readWholeFile(log).size();

    DWORD_PTR answer = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(mainWindow, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL,
                                      kWindowTimeoutMs, &answer));
    EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE)) << "the program stood in the way";
    EXPECT_TRUE(program->running()) << "asked only, it goes on";

    // The answer never comes: the program ends while it handles the message.
    ::SendMessageTimeoutW(mainWindow, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, kWindowTimeoutMs, &answer);
    EXPECT_EQ(program->waitForExit(kWindowTimeoutMs), 0u);
    const std::string exitLog = readWholeFile(log).substr(startLogSize);
    EXPECT_EQ(countLines(exitLog, "wallpaper set"), 1) << exitLog;
    folder.printTraceIfFailed();
}

INSTANTIATE_TEST_SUITE_P(Layouts, WallpaperTest,
                         testing::Values(Layout{L"win7", nullptr, "Windows7"},
                                         Layout{L"win10", L"win10", "Windows10"},
                                         Layout{L"win11", L"win10", "Windows11_24H2"}),
                         [](const testing::TestParamInfo<Layout>& info) { return info.param.name; });

}  // namespace
