#!/usr/bin/env bash
# The wallpaper on two monitors, end to end under Wine (scripts/test.sh runs it): the
# TwoScreens tests of e2e_tests, which the normal run on one monitor leaves out, on a
# display that Wine reports as two monitors (scripts/two-screens-env.sh). First with the
# second monitor right of the primary, on every stand-in desktop layout, and the engine's
# test of a screen given up; then left of and above it (negative coordinates), on the
# Windows 10 layout and in this process.
# Build first (cmake --build --preset win32, or win64 where 32-bit programs cannot run).
set -euo pipefail
cd "$(dirname "$0")/../.."

source scripts/two-screens-env.sh
cd "build/$ZEPHYR_WIN_PRESET"
run() {  # gtest filter
    local where="$TWO_SCREENS_LAYOUT of"
    [ "$TWO_SCREENS_LAYOUT" = above ] && where=above
    echo "== two monitors, the second $where the primary =="
    wine tests/e2e/e2e_tests.exe --gtest_filter="$1"
}
run '*TwoScreens*'
# The engine's own test of a screen given up: its fault under Wine showed on this
# display (Xephyr), not on the plain one of the other Windows tests (docs/wine.md).
echo "== the engine, a screen given up =="
wine tests/win/win_tests.exe --gtest_filter='ScreenCheckTest.TheScreenLeftShowsTheVideoOnWhenAnotherGoes'
for layout in left above; do
    two_screens_layout "$layout"
    run '*TwoScreensProgramTest*Windows10*:*TwoScreensWallpaperTest*'
done
