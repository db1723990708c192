#include "engine/outputs/window_screen_check.h"

#include "engine/outputs/direct_composition.h"
#include "engine/outputs/video_window_requests.h"
#include "util/tick_count.h"
#include "util/trace.h"
#include "util/window_cover_facts.h"

#include <dwmapi.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// A screen that did not show the frame is looked at once more this much later, a few
// frames on, before the path is given up: a compositor, a window surface or a repaint of
// the desktop can be a moment late.
constexpr DWORD kConfirmNotShownMs = 200;
// A walk that found no path is made again this much later, each time once.
constexpr std::int64_t kRewalkAfterMs[] = {5000, 60000};
// A window waiting to be painted is looked at again this much later.
constexpr std::int64_t kRepaintWaitMs = 100;
// A window that never stops waiting to be painted is looked at all the same after this
// many waits.
constexpr int kMostRepaintWaits = 20;
// Where no compositor can be waited for, a moment instead.
constexpr DWORD kNoCompositorWaitMs = 40;

std::wstring windowName(HWND window) {
    wchar_t text[64]{};
    std::swprintf(text, std::size(text), L"video window %08llX", static_cast<unsigned long long>(
                                                                       reinterpret_cast<UINT_PTR>(window)));
    return text;
}

bool systemHasDirectComposition() {
    HRESULT why = S_OK;
    return directCompositionDeviceMaker(why) != nullptr;
}

DrawingPlatform platformOf(HWND window, const std::optional<WindowsVersion>& version) {
    const WindowsVersion numbers = version ? *version : windowsVersion();
    DrawingPlatform platform;
    platform.windowsMajor = numbers.major;
    platform.windowsMinor = numbers.minor;
    platform.directComposition = systemHasDirectComposition();
    platform.childWindow = (::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) != 0;
    platform.layeredChild = platform.childWindow && (::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    return platform;
}

// The window's client area on the screen.
bool clientOnScreen(HWND window, RECT& area) {
    if (!::GetClientRect(window, &area) || area.right <= 0 || area.bottom <= 0) return false;
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area), 2);
    return true;
}

std::vector<SamplePoint> pointsOver(HWND window) {
    RECT area{};
    if (!clientOnScreen(window, area)) return {};
    return samplePointsOver(ScreenRect{area.left, area.top, area.right, area.bottom}, windowsAbove(window));
}

std::vector<POINT> screenPoints(const std::vector<SamplePoint>& points) {
    std::vector<POINT> out;
    for (const SamplePoint& p : points) out.push_back(POINT{p.x, p.y});
    return out;
}

// Whether the window or its top-level window waits to be painted (uncovered, moved,
// shown): until then the screen may show what was there before.
bool paintPending(HWND window) {
    const HWND top = ::GetAncestor(window, GA_ROOT);
    return ::GetUpdateRect(window, nullptr, FALSE) || (top && top != window && ::GetUpdateRect(top, nullptr, FALSE));
}

void waitForComposition() {
    // DwmFlush returns once the compositor has shown its next frame; twice, for a frame
    // presented just before.
    if (FAILED(::DwmFlush()) || FAILED(::DwmFlush())) ::Sleep(kNoCompositorWaitMs);
}

std::wstring pathList(const std::vector<DrawingPath>& paths) {
    std::wstring text;
    for (DrawingPath path : paths) text += (text.empty() ? L"" : L", ") + std::wstring(drawingPathName(path));
    return text;
}

std::wstring pointsText(const ScreenJudgement& judgement) {
    return std::to_wstring(judgement.agreeing) + L" of " + std::to_wstring(judgement.telling) +
           L" points that tell show the frame";
}

}  // namespace

WindowScreenCheck::WindowScreenCheck(ScreenCheckSetup setup) : setup_(std::move(setup)) {}

ScreenReader& WindowScreenCheck::reader() const { return setup_.reader ? *setup_.reader : *screenDcReader(); }

DrawingPath WindowScreenCheck::pathFor(HWND window) {
    std::lock_guard<std::mutex> guard(lock_);
    restartIfAsked(window);
    if (rewalkAtMs_ && nowMs() >= rewalkAtMs_) {
        rewalkAtMs_ = 0;
        traceNote(L"screen check, " + windowName(window) + L": walks the paths again, as none showed");
        const int rewalks = rewalks_;
        begin(window);
        rewalks_ = rewalks;
    }
    return walk_.path();
}

void WindowScreenCheck::restartIfAsked(HWND window) {
    if (restartWanted_.exchange(false) || !walk_.started()) {
        checkAgainWanted_ = false;
        begin(window);
        return;
    }
    // A look under way goes on as it is.
    if (!checkAgainWanted_.exchange(false) || walk_.checking()) return;
    walk_.checkAgain();
    // The path draws already: nothing is known of what the screen showed before it.
    points_.clear();
    before_.clear();
    beforeRead_ = true;
    lookAtMs_ = nowMs() + static_cast<std::int64_t>(setup_.settleMs);
    waitingTold_ = false;
    notShownOnce_ = false;
    traceNote(L"screen check, " + windowName(window) + L": looks again at " + drawingPathName(walk_.path()));
}

void WindowScreenCheck::begin(HWND window) {
    const DrawingPlatform platform = platformOf(window, setup_.windowsVersion);
    const std::vector<DrawingPath> paths = drawingPathsToTry(platform);
    walk_.restart(paths, platform.layeredChild);
    beforeRead_ = false;
    notShownOnce_ = false;
    rewalkAtMs_ = 0;
    rewalks_ = 0;
    waitingTold_ = false;
    traceNote(L"screen check, " + windowName(window) + (platform.childWindow ? L" (a child window)" : L" (top-level)") +
              L": paths to try: " + pathList(paths));
}

void WindowScreenCheck::cannotBeMade(HWND window, HRESULT why) {
    std::lock_guard<std::mutex> guard(lock_);
    const std::wstring name = drawingPathName(walk_.path());
    notShownOnce_ = false;
    followStep(window, walk_.cannotBeMade(), L"screen check, " + windowName(window) + L": " +
                                                 traceFailureText(L"making the output of " + name, why));
}

bool WindowScreenCheck::outputChangesTo(DrawingPath path) {
    std::lock_guard<std::mutex> guard(lock_);
    const bool changes = outputPath_ && *outputPath_ != path;
    outputPath_ = path;
    return changes;
}

void WindowScreenCheck::aboutToDraw(HWND window, const DeviceWait& waitForDevice) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!walk_.checking() || beforeRead_) return;
    points_ = pointsOver(window);
    waitForDevice();  // the frame another window was given a moment ago, say
    before_ = reader().read(screenPoints(points_));
    // What a window covered then is not known.
    for (std::size_t i = 0; i < points_.size(); ++i) {
        if (points_[i].covered) before_[i].reset();
    }
    beforeRead_ = true;
    lookAtMs_ = nowMs() + static_cast<std::int64_t>(setup_.settleMs);
}

std::optional<DWORD> WindowScreenCheck::msUntilLook() const {
    std::lock_guard<std::mutex> guard(lock_);
    if (!walk_.checking() || !beforeRead_) return std::nullopt;
    const std::int64_t now = nowMs();
    return static_cast<DWORD>(lookAtMs_ > now ? lookAtMs_ - now : 0);
}

void WindowScreenCheck::frameDrawn(HWND window, const FrameColourReader& frameColours,
                                   const DeviceWait& waitForDevice) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!walk_.checking() || !beforeRead_ || nowMs() < lookAtMs_) return;
    look(window, frameColours, waitForDevice);
}

void WindowScreenCheck::look(HWND window, const FrameColourReader& frameColours, const DeviceWait& waitForDevice) {
    const std::wstring line = L"screen check, " + windowName(window) + L": ";
    std::vector<SamplePoint> points = pointsOver(window);
    if (points.size() != points_.size()) {
        // Looked at again, or the window changed its size: nothing known of before.
        points_ = points;
        before_.assign(points.size(), std::nullopt);
    }
    if (paintPending(window) && repaintWaits_ < kMostRepaintWaits) {
        // The screen is being repainted there: what it shows says nothing yet.
        ++repaintWaits_;
        lookAtMs_ = nowMs() + kRepaintWaitMs;
        return;
    }
    repaintWaits_ = 0;
    if (tooCoveredToCheck(points)) {
        if (!waitingTold_) traceNote(line + L"waits: other windows cover it");
        waitingTold_ = true;
        lookAtMs_ = nowMs() + static_cast<std::int64_t>(setup_.retryMs);
        return;
    }
    waitingTold_ = false;
    RECT client{};
    ::GetClientRect(window, &client);
    std::vector<POINT> inWindow = screenPoints(points);
    ::MapWindowPoints(nullptr, window, inWindow.data(), static_cast<UINT>(inWindow.size()));
    const std::vector<std::optional<Colour>> drawn = frameColours(inWindow, SIZE{client.right, client.bottom});

    waitForDevice();
    waitForComposition();
    const std::vector<std::optional<Colour>> seen = reader().read(screenPoints(points));
    // A window that came over the video window meanwhile takes its points out.
    const std::vector<SamplePoint> after = pointsOver(window);
    for (std::size_t i = 0; i < points.size() && i < after.size(); ++i) {
        points[i].covered = points[i].covered || after[i].covered;
    }
    std::vector<PointReading> readings(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].covered) continue;
        readings[i] = PointReading{before_[i], i < drawn.size() ? drawn[i] : std::nullopt,
                                   i < seen.size() ? seen[i] : std::nullopt};
    }
    const ScreenJudgement judgement = judgeScreen(readings);
    const std::wstring name = drawingPathName(walk_.path());
    const bool notShown = judgement.verdict == ScreenVerdict::NotShown;
    const auto known = [](const std::vector<std::optional<Colour>>& colours) {
        return std::to_wstring(std::count_if(colours.begin(), colours.end(), [](const auto& c) { return c.has_value(); }));
    };
    const wchar_t* said = judgement.verdict == ScreenVerdict::Shown      ? L" shown ("
                          : judgement.verdict == ScreenVerdict::NotShown ? L" not shown ("
                                                                          : L" unclear (";
    const std::wstring result = line + name + said + pointsText(judgement) + L"; " + known(seen) +
                                L" read on the screen, " + known(drawn) + L" in the frame)";
    if (notShown && !notShownOnce_) {
        // Once is not enough: the screen may have been caught before a repaint.
        notShownOnce_ = true;
        lookAtMs_ = nowMs() + kConfirmNotShownMs;
        traceNote(result + L"; looks again in " + std::to_wstring(kConfirmNotShownMs) + L" ms to be sure");
        return;
    }
    notShownOnce_ = false;
    followStep(window, walk_.judged(judgement.verdict, judgement.agreeing > 0), result);
    // What the screen showed while that path drew, without the frame anywhere, is what it
    // shows without the frame: the next path is compared with it (read after the change,
    // it could still hold the last path's picture), and so is the same path looked at
    // again once the screen changed under a look (a new desktop painted after a re-attach).
    const bool changedWithoutTheFrame = judgement.verdict == ScreenVerdict::Unclear && judgement.agreeing == 0;
    if ((notShown || changedWithoutTheFrame) && walk_.checking()) {
        points_ = points;
        before_ = seen;
        for (std::size_t i = 0; i < points_.size() && i < before_.size(); ++i) {
            if (points_[i].covered) before_[i].reset();
        }
        beforeRead_ = true;
        if (notShown) lookAtMs_ = nowMs() + static_cast<std::int64_t>(setup_.settleMs);
    }
}

void WindowScreenCheck::followStep(HWND window, WalkStep step, std::wstring line) {
    switch (step) {
    case WalkStep::Kept:
        line += L"; the window keeps it";
        break;
    case WalkStep::MovedOn:
        line += std::wstring(L"; next: ") + drawingPathName(walk_.path());
        beforeRead_ = false;
        break;
    case WalkStep::TryAgainLater:
        line += L"; looks again in " + std::to_wstring(setup_.retryMs) + L" ms";
        lookAtMs_ = nowMs() + static_cast<std::int64_t>(setup_.retryMs);
        break;
    case WalkStep::FreshWindow:
        line += L"; tried again in a window made anew (GDI may not show where a swap chain presented)";
        beforeRead_ = false;
        requestFreshWindow(window);
        break;
    case WalkStep::OtherLayering:
        line += std::wstring(L"; no path showed: the window is made layered before it is re-parented, and the "
                             L"paths are tried again from ") +
                drawingPathName(walk_.path());
        beforeRead_ = false;
        requestOtherLayering(window);
        break;
    case WalkStep::FellBack:
        line += std::wstring(L"; no path showed: the window keeps ") + drawingPathName(walk_.path()) +
                (walk_.keptPartlyShown() ? L", which showed in part" : L", the first choice here");
        // The screen may have been in the middle of something (windows shown and hidden
        // over it, the desktop repainted): the walk is made again later, a few times.
        if (!walk_.keptPartlyShown() && rewalks_ < static_cast<int>(std::size(kRewalkAfterMs))) {
            rewalkAtMs_ = nowMs() + kRewalkAfterMs[rewalks_++];
            line += L", and walks the paths again in " + std::to_wstring(rewalkAtMs_ - nowMs()) + L" ms";
        }
        break;
    }
    traceNote(line);
}
