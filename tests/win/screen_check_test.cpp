// The look at the screen that chooses each video window's drawing path, with engines of
// this process: a screen reader that hides the first path's frames, a window of another
// program over the engine's, the walk on a layered child window that never shows, the
// tests' own reads of the screen beside swap chains in windows inside another program's
// window, and a screen given up while its window still looks for its path.

#include "aplayer_test_support.h"
#include "e2e/process_helpers.h"
#include "engine/engine_options.h"
#include "engine/outputs/screen_reader.h"
#include "support/dev_shell.h"
#include "temp_folder.h"
#include "util/trace.h"
#include "util/unique_handle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <sstream>

namespace {

constexpr DWORD kLookTimeoutMs = 20000;
constexpr Rgb kMagenta{192, 0, 192};
constexpr WindowsVersion kWindows10{10, 0, 19045};
constexpr WindowsVersion kWindows7{6, 1, 7601};  // the blt model first

const std::string& magentaClip() {  // 160 x 90, 12 s
    static const std::string path = testDataPath("solid_magenta_160x90_12s.mp4");
    return path;
}

// The screen as it is, counted; while `hiding`, the screen as it was at the first read,
// before any path drew: the frames do not show.
class TestScreenReader final : public ScreenReader {
public:
    std::vector<std::optional<Colour>> read(const std::vector<POINT>& points) override {
        std::vector<std::optional<Colour>> colours = screenDcReader()->read(points);
        std::lock_guard<std::mutex> guard(lock_);
        ++reads;
        if (first_.empty()) first_ = colours;
        if (hiding && first_.size() == colours.size()) colours = first_;
        return colours;
    }

    std::atomic<bool> hiding{false};
    std::atomic<int> reads{0};

private:
    std::mutex lock_;
    std::vector<std::optional<Colour>> first_;
};

// The solid clip's colour wherever the window is, once the first read (before any path
// drew) has found something else: the first path shows, and the window keeps it.
class FirstPathShownReader final : public ScreenReader {
public:
    std::vector<std::optional<Colour>> read(const std::vector<POINT>& points) override {
        const Colour colour = reads_++ == 0 ? Colour{0, 0, 0} : Colour{kMagenta.red, kMagenta.green, kMagenta.blue};
        return std::vector<std::optional<Colour>>(points.size(), colour);
    }

private:
    std::atomic<int> reads_{0};
};

class ScreenCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        NotificationLog::resetAll();
        redirectTraceFile(folder.file(L"trace.log"));
    }
    void TearDown() override {
        for (APlayerHandle handle : handles_) APlayer_Destroy(handle);
        redirectTraceFile({});
        NotificationLog::resetAll();
        if (HasFailure()) std::printf("trace:\n%s\n", folder.readFile(L"trace.log").c_str());
    }

    APlayerHandle createEngine(const EngineOptions& options, HWND parent, int x, int y, int width, int height) {
        const APlayerHandle handle =
            createEngineWith(options, parent, x, y, width, height, NotificationLog::slot(0).routine());
        handles_.push_back(handle);
        return handle;
    }

    // A top-level window at (40, 40), 320 x 180, for an engine's child window.
    HWND makeParent() {
        parents_.emplace_back(::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"STATIC", L"",
                                                WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 320, 180, nullptr,
                                                nullptr, nullptr, nullptr));
        return parents_.back().get();
    }

    // The lines of the looks at the screen so far.
    std::vector<std::string> lookLines() const {
        std::vector<std::string> lines;
        std::istringstream in(folder.readFile(L"trace.log"));
        for (std::string line; std::getline(in, line);) {
            if (line.find("screen check, ") != std::string::npos) lines.push_back(line);
        }
        return lines;
    }

    // How many of the looks, from the `from`th on, name `a` (and `b`).
    int looksNaming(const std::string& a, const std::string& b = {}, std::size_t from = 0) const {
        const std::vector<std::string> lines = lookLines();
        int named = 0;
        for (std::size_t i = from; i < lines.size(); ++i) {
            named += lines[i].find(a) != std::string::npos && lines[i].find(b) != std::string::npos;
        }
        return named;
    }

    bool traceHas(const std::string& a, const std::string& b = {}) const { return looksNaming(a, b) > 0; }

    bool waitForLine(const std::string& a, const std::string& b = {}) const {
        return pumpUntil([&] { return traceHas(a, b); }, kLookTimeoutMs);
    }

    // devshell's Windows 7 desktop, for engines in its Progman; that window, or null.
    HWND startWindows7Desktop() {
        shell_ = startDevShell(L"win7");
        return shell_ ? ::FindWindowW(L"Progman", L"Program Manager") : nullptr;
    }

    TempFolder folder;
    std::optional<ChildProcess> shell_;  // goes after the engines in its windows
    std::vector<APlayerHandle> handles_;
    std::vector<UniqueWindow> parents_;  // destroyed after the engines in them
};

TEST_F(ScreenCheckTest, AFirstPathTheScreenDoesNotShowGivesWayToTheNextAndTheTraceSaysSo) {
    auto reader = std::make_shared<TestScreenReader>();
    reader->hiding = true;
    EngineOptions options;
    options.screenReader = reader;
    options.windowsVersion = kWindows10;
    const APlayerHandle player = createEngine(options, nullptr, 40, 40, 320, 180);
    APlayer_OpenA(player, magentaClip().c_str());

    ASSERT_TRUE(waitForLine("(top-level): paths to try: flip-model swap chain (discard), blt-model swap chain "
                            "(discard), copy in memory through the window's DC"));
    ASSERT_TRUE(waitForLine("flip-model swap chain (discard) not shown (0 of ", "; next: blt-model swap chain (discard)"));
    reader->hiding = false;
    EXPECT_TRUE(waitForLine("blt-model swap chain (discard) shown (", "; the window keeps it"));
    EXPECT_TRUE(isNear(windowPixel(APlayer_GetWindow(player), 0.5, 0.5), kMagenta));
    // Kept: no more looks while it plays.
    const int reads = reader->reads;
    pumpFor(1500);
    EXPECT_EQ(reader->reads, reads);
    EXPECT_NE(lookLines().back().find("; the window keeps it"), std::string::npos);
}

TEST_F(ScreenCheckTest, ATopLevelWindowKeepsTheFlipModelSwapChain) {
    EngineOptions options;
    options.windowsVersion = kWindows10;
    const APlayerHandle player = createEngine(options, nullptr, 40, 40, 320, 180);
    APlayer_OpenA(player, magentaClip().c_str());
    EXPECT_TRUE(waitForLine("flip-model swap chain (discard) shown (", "; the window keeps it"));
    EXPECT_FALSE(traceHas("not shown"));

    // Looked at again on request (a resume, an unlock): still shown, still kept.
    APlayer_CheckScreens(player);
    EXPECT_TRUE(waitForLine("looks again at flip-model swap chain (discard)"));
    EXPECT_TRUE(pumpUntil([&] { return looksNaming("; the window keeps it") == 2; }, kLookTimeoutMs));
    EXPECT_FALSE(traceHas("not shown"));
}

TEST_F(ScreenCheckTest, TheLookWaitsWhileAWindowOfAnotherProgramCoversTheWallpaper) {
    auto reader = std::make_shared<TestScreenReader>();
    EngineOptions options;
    options.screenReader = reader;
    // As the wallpaper's, a child of another window.
    const HWND parent = makeParent();
    const APlayerHandle player = createEngine(options, parent, 0, 0, 320, 180);
    std::optional<ChildProcess> cover = ChildProcess::start(COVER_WINDOW_EXE_W, {L"20", L"20", L"400", L"240"});
    ASSERT_TRUE(cover);
    const HWND coverWindow = waitForWindow(L"ZephyrDeskTestCover", nullptr, kLookTimeoutMs);
    ASSERT_TRUE(coverWindow);
    // Below the cover in the Z order, as the system lists it (Wine may list a window of
    // this process's above it whatever the screen shows).
    ASSERT_TRUE(pumpUntil(
        [&] {
            ::SetWindowPos(parent, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            for (HWND above = ::GetWindow(parent, GW_HWNDPREV); above; above = ::GetWindow(above, GW_HWNDPREV)) {
                if (above == coverWindow) return true;
            }
            return false;
        },
        kLookTimeoutMs));
    APlayer_OpenA(player, magentaClip().c_str());

    ASSERT_TRUE(waitForLine("waits: other windows cover it"));
    const int reads = reader->reads;  // what the screen showed before the first path drew
    pumpFor(2500);
    EXPECT_EQ(reader->reads, reads) << "the screen was read while covered";
    EXPECT_FALSE(traceHas(" shown ("));

    cover->kill();
    EXPECT_TRUE(waitForLine(" shown (", "; the window keeps it"));
    EXPECT_GT(reader->reads, reads);
}

TEST_F(ScreenCheckTest, ALayeredChildThatNeverShowsIsReparentedTheOtherWayRoundAndThenKeepsTheFirstChoice) {
    auto reader = std::make_shared<TestScreenReader>();
    reader->hiding = true;
    EngineOptions options;
    options.screenReader = reader;
    options.windowsVersion = kWindows10;
    options.timings.screenCheckSettleMs = 100;
    const HWND parent = makeParent();
    const APlayerHandle player = createEngine(options, parent, 0, 0, 320, 180);
    const HWND window = APlayer_GetWindow(player);
    // As the wallpaper's window in the shell of Windows 11 24H2.
    ::SetWindowLongPtrW(window, GWL_EXSTYLE, ::GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
    APlayer_OpenA(player, magentaClip().c_str());

    ASSERT_TRUE(waitForLine("paths to try: DirectComposition, flip-model swap chain (discard)"));
    EXPECT_TRUE(waitForLine("copy in memory through the top-level window's DC not shown (",
                            "the window is made layered before it is re-parented, and the paths are tried again "
                            "from DirectComposition"));
    EXPECT_TRUE(waitForLine("not shown (", "no path showed: the window keeps flip-model swap chain (discard), the "
                                           "first choice here"));
    // Back where it was: a visible layered child of its parent (made anew for the copies).
    const HWND now = APlayer_GetWindow(player);
    EXPECT_EQ(::GetParent(now), parent);
    EXPECT_TRUE(::GetWindowLongPtrW(now, GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(::IsWindowVisible(now));
    EXPECT_TRUE(::GetWindowLongPtrW(now, GWL_EXSTYLE) & WS_EX_LAYERED);
    RECT bounds{};
    ::GetWindowRect(now, &bounds);
    EXPECT_EQ(bounds.left, 40);
    EXPECT_EQ(bounds.top, 40);
    EXPECT_EQ(bounds.right - bounds.left, 320);
}

// Under Wine a read of the screen beside Direct3D's presents into a window inside another
// process's window (the wallpaper's in the shell's) could hang both threads for good
// (docs/wine.md): the tests' reads of the screen come back all the same.
TEST_F(ScreenCheckTest, TheScreenIsReadWhileSwapChainsPresentIntoWindowsInsideAnotherProgramsWindow) {
    const HWND progman = startWindows7Desktop();
    ASSERT_TRUE(progman);
    EngineOptions options;
    options.windowsVersion = kWindows7;
    std::vector<HWND> windows;
    // Large ones, side by side: the more there is to present, the longer each present's
    // round trip to the X server.
    for (int x : {10, 650}) {
        options.screenReader = std::make_shared<FirstPathShownReader>();
        windows.push_back(APlayer_GetWindow(createEngine(options, progman, x, 10, 620, 700)));
    }
    // The screen read all along, from before the swap chains are made until they have
    // presented for a while.
    const auto readScreen = [&] {
        for (HWND window : windows) windowPixel(window, 0.5, 0.5);
        return false;
    };
    for (APlayerHandle player : handles_) APlayer_OpenA(player, magentaClip().c_str());
    ASSERT_TRUE(pumpUntil(
        [&] {
            readScreen();
            return looksNaming("blt-model swap chain (discard) shown (", "; the window keeps it") == 2;
        },
        kLookTimeoutMs));
    pumpUntil(readScreen, 2000);
    for (APlayerHandle player : handles_) EXPECT_EQ(APlayer_GetState(player), APLAYER_PLAYING);
}

// A screen given up while the engine plays on, as when the wallpaper goes back to the
// primary monitor alone: the window left goes on showing the video, also when the window
// that went had only just come to its last path.
TEST_F(ScreenCheckTest, TheScreenLeftShowsTheVideoOnWhenAnotherGoes) {
    const struct {
        const char* name;
        const char* seenTwice;  // in both windows' looks before the other goes
    } cases[] = {{"both paths kept", "; the window keeps it"},
                 {"the other just come to its last path", "; next: copy in memory through the top-level window's DC"}};
    const RECT screens[] = {{10, 10, 630, 710}, {650, 10, 1270, 710}};
    const POINT left{320, 360};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t linesBefore = lookLines().size();
        const HWND progman = startWindows7Desktop();
        ASSERT_TRUE(progman);
        EngineOptions options;
        options.windowsVersion = kWindows7;
        const APlayerHandle player = createEngine(options, progman, 10, 10, 620, 700);
        APlayer_SetScreens(player, screens, 2);
        APlayer_OpenA(player, magentaClip().c_str());
        ASSERT_TRUE(pumpUntil([&] { return looksNaming(c.seenTwice, {}, linesBefore) >= 2; }, kLookTimeoutMs));
        APlayer_SetScreens(player, screens, 1);
        EXPECT_TRUE(pumpUntil([&] { return isNear(screenPixel(left.x, left.y), kMagenta); }, kLookTimeoutMs));
        pumpFor(1000);
        const Rgb later = screenPixel(left.x, left.y);
        EXPECT_TRUE(isNear(later, kMagenta)) << "(" << later.red << "," << later.green << "," << later.blue << ")";
        APlayer_Destroy(player);
        handles_.clear();
        shell_.reset();
    }
}

}  // namespace
