#!/usr/bin/env bash
# The installer's end-to-end test under Wine (scripts/test.sh runs it). Packs the release
# with scripts/package.sh (the x86 build, or the x86-64 one where the kernel cannot run
# 32-bit programs), packs a newer version for the update, packs the first again and
# checks that it gives the same bytes, then runs install_tests.exe (install_test.cpp) in
# a fresh 64-bit Wine prefix, as on 64-bit Windows, set up as a Chinese system; the test
# of the pages' language runs once more on an English one.
set -euo pipefail
cd "$(dirname "$0")/../.."

export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export ZEPHYR_WINE_WOW64=1
source scripts/wine-env.sh
preset="$ZEPHYR_WIN_PRESET"
work="$WINE_ENV_DIR/packages"  # removed with the prefix

echo "== packages ($preset build) =="
ZEPHYR_DIST="$work/release" bash scripts/package.sh "$preset"
setup="$(ls "$work"/release/ZephyrDesk-*setup.exe)"
version="$(basename "$setup" | sed -E 's/^ZephyrDesk-([0-9]+\.[0-9]+\.[0-9]+)-.*/\1/')"
update_version="${version%.*}.$(( ${version##*.} + 1 ))"
ZEPHYR_VERSION="$update_version" ZEPHYR_DIST="$work/update" bash scripts/package.sh "$preset"
update_setup="$(ls "$work"/update/ZephyrDesk-*setup.exe)"

echo "== the same sources give the same packages =="
# The program is linked again after the update's build: the bytes must not change.
ZEPHYR_DIST="$work/again" bash scripts/package.sh "$preset" >/dev/null
for file in "$work"/release/*; do
    cmp "$file" "$work/again/$(basename "$file")"
    echo "same bytes: $(basename "$file")"
done

echo "== installing, updating and uninstalling under Wine =="
cd "build/$preset"
export ZEPHYR_SETUP="$(winepath -w "$setup")" ZEPHYR_VERSION="$version"
export ZEPHYR_UPDATE_SETUP="$(winepath -w "$update_setup")" ZEPHYR_UPDATE_VERSION="$update_version"
wine tests/install/install_tests.exe
LANG=C LC_ALL=C wine tests/install/install_tests.exe --gtest_filter='*Language*'
