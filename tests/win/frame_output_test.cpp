// The drawing paths of the engine's outputs, each given a frame of a known picture (the
// left half orange, the right half blue) in place of the media engine's: which paths
// can be made for which window, and what each puts on the screen.

#include "aplayer_test_support.h"
#include "engine/outputs/frame_output.h"
#include "globals/aplayer_logo.h"
#include "e2e/process_helpers.h"
#include "util/file_io.h"
#include "util/running_under_wine.h"
#include "util/trace.h"
#include "util/unique_handle.h"
#include "windows_version_probe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr Rgb kOrange{255, 128, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr DWORD kShowTimeoutMs = 4000;
constexpr VideoShape kHalvesShape{{160, 90}, {160, 90}};

// Fills `into` of the target with the part of the halves picture the part names, as the
// media engine would scale it there; counts the transfers.
class HalvesTransfer {
public:
    VideoFrame::Transfer transfer() {
        return [this](ID3D11Texture2D* target, const MFVideoNormalizedRect& part, const RECT& into) {
            ++count_;
            Microsoft::WRL::ComPtr<ID3D11Device> device;
            target->GetDevice(&device);
            Microsoft::WRL::ComPtr<ID3D11DeviceContext> context;
            device->GetImmediateContext(&context);
            const int width = into.right - into.left;
            const int height = into.bottom - into.top;
            std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
            for (int x = 0; x < width; ++x) {
                const double source = part.left + (x + 0.5) / width * (part.right - part.left);
                const std::uint32_t colour = source < 0.5 ? 0xFFFF8000u : 0xFF0000FFu;  // BGRA in memory
                for (int y = 0; y < height; ++y) pixels[static_cast<std::size_t>(y) * width + x] = colour;
            }
            const D3D11_BOX box{static_cast<UINT>(into.left), static_cast<UINT>(into.top), 0,
                                static_cast<UINT>(into.right), static_cast<UINT>(into.bottom), 1};
            context->UpdateSubresource(target, 0, &box, pixels.data(), static_cast<UINT>(width) * 4, 0);
            return S_OK;
        };
    }
    int count() const { return count_; }

private:
    int count_ = 0;
};

// A window that paints nothing itself: what it shows is what the output drew.
LRESULT CALLBACK unpaintedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_PAINT) {
        ::ValidateRect(window, nullptr);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t* unpaintedWindowClass() {
    static const wchar_t* name = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = unpaintedWindowProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"FrameOutputTestWindow";
        ::RegisterClassExW(&windowClass);
        return windowClass.lpszClassName;
    }();
    return name;
}

class FrameOutputTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_HRESULT_SUCCEEDED(devices_.get(device_)); }

    HWND topLevelWindow(int x, int y, int width, int height) {
        windows_.emplace_back(::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST,
                                                unpaintedWindowClass(), L"",
                                                WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, width, height, nullptr,
                                                nullptr, nullptr, nullptr));
        return windows_.back().get();
    }
    static HWND childWindow(HWND parent, int x, int y, int width, int height, const wchar_t* windowClass,
                            DWORD style = 0) {
        return ::CreateWindowExW(0, windowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, x, y, width,
                                 height, parent, nullptr, nullptr, nullptr);
    }

    std::shared_ptr<SharedPicture> pictureOf(HWND window) {
        auto picture = std::make_shared<SharedPicture>(window);
        picture->setOwner(kSession);
        return picture;
    }

    // Draws one turn's frame through every output.
    HRESULT drawTurn(const std::vector<FrameOutput*>& outputs, const std::vector<HWND>& windows) {
        std::vector<PixelSize> targets;
        for (HWND window : windows) {
            RECT client{};
            ::GetClientRect(window, &client);
            targets.push_back(PixelSize{client.right, client.bottom});
        }
        VideoFrame& frame = frame_.emplace(device_);
        frame.begin(kHalvesShape, halves_.transfer(), targets);
        HRESULT result = S_OK;
        for (FrameOutput* output : outputs) {
            if (HRESULT drawn = output->draw(frame); FAILED(drawn)) result = drawn;
        }
        frame.finish();
        return result;
    }

    // Draws a turn after another, as the player does for each frame, until the window
    // shows the colour at (fx, fy): a new window may not show the first.
    bool shows(HWND window, double fx, double fy, const Rgb& colour) {
        return pumpUntil(
            [&] {
                if (redraw_) redraw_();
                return isNear(windowPixel(window, fx, fy), colour);
            },
            kShowTimeoutMs);
    }
    bool showsHalves(HWND window) { return shows(window, 0.25, 0.5, kOrange) && shows(window, 0.75, 0.5, kBlue); }
    void redrawWith(std::vector<FrameOutput*> outputs, std::vector<HWND> windows) {
        redraw_ = [this, outputs, windows] { ++turns_, drawTurn(outputs, windows); };
    }

    static constexpr UINT_PTR kSession = 7;
    SharedVideoDevice devices_;
    VideoDevice device_;
    HalvesTransfer halves_;
    std::optional<VideoFrame> frame_;
    std::function<void()> redraw_;
    int turns_ = 0;
    std::vector<UniqueWindow> windows_;
};

TEST_F(FrameOutputTest, EachPathForATopLevelWindowShowsTheFrameAndSaysWhichItIs) {
    const DrawingPath paths[] = {DrawingPath::FlipDiscard, DrawingPath::FlipSequential, DrawingPath::BltDiscard,
                                 DrawingPath::WindowDcCopy};
    int x = 20;
    for (DrawingPath path : paths) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(path));
        const HWND window = topLevelWindow(x, 60, 160, 90);
        x += 170;
        std::shared_ptr<SharedPicture> picture = pictureOf(window);
        HRESULT result = E_FAIL;
        std::unique_ptr<FrameOutput> output = makeFrameOutput(path, device_, picture, kSession, result);
        ASSERT_TRUE(output) << std::hex << result;
        EXPECT_EQ(output->path(), path);
        EXPECT_EQ(picture->drawingPath(), path);  // the window paints that way too
        ASSERT_HRESULT_SUCCEEDED(drawTurn({output.get()}, {window}));
        redrawWith({output.get()}, {window});
        EXPECT_TRUE(showsHalves(window));
    }
}

TEST_F(FrameOutputTest, PathsThatCannotBeMadeForAWindowGiveNoOutputAndSayWhy) {
    const HWND window = topLevelWindow(20, 60, 160, 90);
    std::shared_ptr<SharedPicture> picture = pictureOf(window);
    picture->setDrawingPath(DrawingPath::BltDiscard);
    HRESULT result = S_OK;
    // A top-level window has no top-level window above it to draw through.
    EXPECT_FALSE(makeFrameOutput(DrawingPath::TopLevelDcCopy, device_, picture, kSession, result));
    EXPECT_EQ(result, E_INVALIDARG);
    if (runningUnderWine()) {
        // Wine 8's DirectComposition is a stub.
        result = S_OK;
        EXPECT_FALSE(makeFrameOutput(DrawingPath::Composition, device_, picture, kSession, result));
        EXPECT_TRUE(FAILED(result)) << std::hex << result;
    }
    EXPECT_EQ(picture->drawingPath(), DrawingPath::BltDiscard);  // unchanged by what was not made
}

// Through the top-level window's DC the copy shows only where the child shows: not over
// a sibling above it, nor outside its parent.
TEST_F(FrameOutputTest, CopiesInAChildShowThroughEitherDcOnlyWhereTheChildShows) {
    for (DrawingPath path : {DrawingPath::WindowDcCopy, DrawingPath::TopLevelDcCopy}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(path));
        const HWND top = topLevelWindow(40, 60, 240, 120);
        const HWND cover = childWindow(top, 160, 0, 80, 120, L"STATIC", SS_GRAYRECT);  // above the video window's right part
        const HWND video = childWindow(top, 0, 0, 320, 120, unpaintedWindowClass());    // reaches past its parent's right edge
        ::SetWindowPos(video, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        const HWND beside = topLevelWindow(280, 60, 80, 120);  // where the video window would overflow
        pumpFor(100);
        const Rgb besideBefore = windowPixel(beside, 0.5, 0.5);
        const Rgb coverBefore = windowPixel(cover, 0.5, 0.5);

        std::shared_ptr<SharedPicture> picture = pictureOf(video);
        HRESULT result = E_FAIL;
        std::unique_ptr<FrameOutput> output = makeFrameOutput(path, device_, picture, kSession, result);
        ASSERT_TRUE(output) << std::hex << result;
        EXPECT_EQ(picture->drawsThroughTopLevel(), path == DrawingPath::TopLevelDcCopy);
        ASSERT_HRESULT_SUCCEEDED(drawTurn({output.get()}, {video}));
        redrawWith({output.get()}, {video});
        // The video window is 320 wide: its left quarter is orange, its middle blue.
        EXPECT_TRUE(shows(video, 0.2, 0.5, kOrange));
        EXPECT_TRUE(shows(video, 0.4, 0.5, kOrange));
        pumpFor(100);
        EXPECT_TRUE(isNear(windowPixel(cover, 0.5, 0.5), coverBefore, 8));
        EXPECT_TRUE(isNear(windowPixel(beside, 0.5, 0.5), besideBefore, 8));
    }
}

// The frame is transferred once per turn for all windows, however each is drawn (the
// swap chains scale their part on the device), and each shows its part.
TEST_F(FrameOutputTest, EveryWindowSharesOneTransferOfTheFrameEachCroppedForItsShape) {
    const struct {
        DrawingPath path;
        RECT bounds;
    } windows[] = {
        {DrawingPath::WindowDcCopy, {20, 60, 180, 150}},   // the video's shape
        {DrawingPath::WindowDcCopy, {200, 60, 290, 150}},  // square
        {DrawingPath::BltDiscard, {310, 60, 400, 150}},    // square
        {DrawingPath::FlipDiscard, {420, 60, 740, 150}},   // wider
    };
    std::vector<std::unique_ptr<FrameOutput>> outputs;
    std::vector<FrameOutput*> drawn;
    std::vector<HWND> handles;
    for (const auto& w : windows) {
        const HWND window = topLevelWindow(w.bounds.left, w.bounds.top, w.bounds.right - w.bounds.left,
                                           w.bounds.bottom - w.bounds.top);
        HRESULT result = E_FAIL;
        outputs.push_back(makeFrameOutput(w.path, device_, pictureOf(window), kSession, result));
        ASSERT_TRUE(outputs.back()) << std::hex << result;
        drawn.push_back(outputs.back().get());
        handles.push_back(window);
    }
    ASSERT_HRESULT_SUCCEEDED(drawTurn(drawn, handles));
    EXPECT_EQ(halves_.count(), 1);
    redrawWith(drawn, handles);
    for (std::size_t i = 0; i < handles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(showsHalves(handles[i]));
    }
    // The square windows show the middle of the picture: orange close to their left edge
    // is the picture's 22 %.
    for (HWND square : {handles[1], handles[2]}) {
        EXPECT_TRUE(shows(square, 0.45, 0.5, kOrange));
        EXPECT_TRUE(shows(square, 0.55, 0.5, kBlue));
    }
    EXPECT_EQ(halves_.count(), 1 + turns_);  // one per turn
}

TEST_F(FrameOutputTest, TheIdlePictureGoesThroughTheWindowsSwapChainAndNotThroughAWindowCopiedInto) {
    UniqueBitmap logo;
    {
        const std::vector<std::uint8_t> png = logoPictureBytes();  // red
        logo.reset(reinterpret_cast<HBITMAP>(logoFromImageBytes(png.data(), png.size())));
    }
    ASSERT_TRUE(logo);
    const struct {
        DrawingPath path;
        bool throughSwapChain;
    } cases[] = {{DrawingPath::FlipDiscard, true}, {DrawingPath::BltDiscard, true}, {DrawingPath::WindowDcCopy, false}};
    int x = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.path));
        const HWND window = topLevelWindow(x, 60, 160, 90);
        x += 170;
        std::shared_ptr<SharedPicture> picture = pictureOf(window);
        HRESULT result = E_FAIL;
        std::unique_ptr<FrameOutput> output = makeFrameOutput(c.path, device_, picture, kSession, result);
        ASSERT_TRUE(output);
        ASSERT_HRESULT_SUCCEEDED(drawTurn({output.get()}, {window}));
        redrawWith({output.get()}, {window});
        ASSERT_TRUE(showsHalves(window));
        picture->letGoOfFrame();
        EXPECT_EQ(picture->presentIdlePicture(logo.get()), c.throughSwapChain);
        redraw_ = [&] { picture->presentIdlePicture(logo.get()); };
        if (c.throughSwapChain) {
            EXPECT_TRUE(shows(window, 0.1, 0.1, kRed));
            EXPECT_TRUE(shows(window, 0.9, 0.9, kRed));
        }
    }
}

}  // namespace

namespace {

constexpr wchar_t kProbeTraceVariable[] = L"ZEPHYR_PROBE_TRACE";

// A window that a flip-model swap chain is to present to shows its logo through that
// swap chain from the start: on Windows 10 (the flip model's, discarding) the engine's
// top-level window has its swap chain before any file plays.
TEST(FlipModelWindow, TheLogoGoesThroughTheSwapChainBeforeAnyFilePlays) {
    if (!runningUnderWine()) GTEST_SKIP() << "switches Wine's reported version";
    ScopedTempFile trace(L"trc");
    ASSERT_FALSE(trace.path().empty());
    EXPECT_EQ(runProbeOnWindowsVersion(L"win10", L"FlipModelWindow.DISABLED_ShowsItsLogo", kProbeTraceVariable,
                                       trace.path()),
              0u);
    const std::string lines = readWholeFile(trace.path());
    EXPECT_NE(lines.find("the idle picture goes to the window through the flip-model swap chain (discard)"),
              std::string::npos)
        << lines;
}

// Run only by the test above, in a process told it runs on Windows 10.
TEST(FlipModelWindow, DISABLED_ShowsItsLogo) {
    wchar_t tracePath[MAX_PATH] = {};
    ASSERT_GT(::GetEnvironmentVariableW(kProbeTraceVariable, tracePath, MAX_PATH), 0u);
    redirectTraceFile(tracePath);
    const APlayerHandle player = APlayer_Create(nullptr, 40, 40, 120, 60, 0, 0, 0, 0, 0, 0, 0, 0);
    const std::vector<std::uint8_t> png = logoPictureBytes();  // red
    APlayer_SetCustomLogo(player, logoFromImageBytes(png.data(), png.size()));
    const HWND window = APlayer_GetWindow(player);
    EXPECT_TRUE(pumpUntil([&] { return isNear(windowPixel(window, 0.5, 0.5), kRed); }, kShowTimeoutMs));
    APlayer_Destroy(player);
    redirectTraceFile(L"");
}

}  // namespace
