#include "core/screen_check.h"

#include "core/swap_chain_model.h"

#include <algorithm>
#include <cstdlib>

namespace {

// 8 by 5 points: a few dozen reads, enough that icons and small windows take only some.
constexpr int kColumns = 8;
constexpr int kRows = 5;
// Fewer points than this tell nothing either way.
constexpr int kFewestTellingPoints = 8;
// Decoding, scaling and 16-bit screens shift a colour by a few steps; a frame and what
// was there before differ by far more wherever the difference means anything.
constexpr int kColourTolerance = 48;

bool inside(const ScreenRect& r, long x, long y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

std::vector<DrawingPath> drawingPathsToTry(const DrawingPlatform& platform) {
    std::vector<DrawingPath> paths;
    const DrawingPath swapChain = swapChainPathFor(platform.windowsMajor, platform.windowsMinor);
    const bool flipModel = swapChain != DrawingPath::BltDiscard;
    if (platform.layeredChild && platform.directComposition && flipModel) paths.push_back(DrawingPath::Composition);
    if (flipModel) paths.push_back(swapChain);
    paths.push_back(DrawingPath::BltDiscard);
    paths.push_back(DrawingPath::WindowDcCopy);
    if (platform.childWindow) paths.push_back(DrawingPath::TopLevelDcCopy);
    return paths;
}

std::vector<SamplePoint> samplePointsOver(const ScreenRect& window, const std::vector<OtherWindow>& above) {
    std::vector<SamplePoint> points;
    if (window.empty()) return points;
    const long width = window.right - window.left;
    const long height = window.bottom - window.top;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // At the centres of the grid's cells: clear of the window's edges.
            SamplePoint point;
            point.x = window.left + (2 * column + 1) * width / (2 * kColumns);
            point.y = window.top + (2 * row + 1) * height / (2 * kRows);
            point.covered = std::any_of(above.begin(), above.end(), [&](const OtherWindow& other) {
                return countsAsCover(other) && inside(other.bounds, point.x, point.y);
            });
            points.push_back(point);
        }
    }
    return points;
}

bool tooCoveredToCheck(const std::vector<SamplePoint>& points) {
    const auto open = std::count_if(points.begin(), points.end(), [](const SamplePoint& p) { return !p.covered; });
    return open < kFewestTellingPoints;
}

bool coloursAlike(const Colour& a, const Colour& b) {
    return std::abs(a.red - b.red) <= kColourTolerance && std::abs(a.green - b.green) <= kColourTolerance &&
           std::abs(a.blue - b.blue) <= kColourTolerance;
}

ScreenJudgement judgeScreen(const std::vector<PointReading>& readings) {
    ScreenJudgement judgement;
    for (const PointReading& reading : readings) {
        if (!reading.drawn || !reading.seen) continue;
        if (reading.before && coloursAlike(*reading.drawn, *reading.before)) continue;
        ++judgement.telling;
        if (coloursAlike(*reading.seen, *reading.drawn)) {
            ++judgement.agreeing;
        } else if (!reading.before || coloursAlike(*reading.seen, *reading.before)) {
            ++judgement.unchanged;
        }
    }
    if (judgement.telling < kFewestTellingPoints) return judgement;
    // Two thirds either way decide; in between, the screen may have been caught changing.
    if (3 * judgement.agreeing >= 2 * judgement.telling) {
        judgement.verdict = ScreenVerdict::Shown;
    } else if (3 * judgement.agreeing <= judgement.telling && 3 * judgement.unchanged >= 2 * judgement.telling) {
        judgement.verdict = ScreenVerdict::NotShown;
    }
    return judgement;
}
