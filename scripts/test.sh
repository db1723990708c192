#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests: the Windows-free core
# natively under ASan/UBSan, then the Windows program's tests under Wine; last it makes
# the release (scripts/package.sh) and tests its installer and uninstaller under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

echo "== native core (ASan/UBSan) =="
cmake --preset native >/dev/null
cmake --build --preset native
ctest --preset native

echo "== Windows builds: x86 (the shipped program) and x64 =="
for preset in win32 win64; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done

source scripts/wine-env.sh
echo "== Windows tests under Wine ($ZEPHYR_WIN_PRESET build) =="
# Wine on a bare X server now and then leaves a finished process hanging at its exit;
# a test that fails is run once more, so one such stall does not fail the run while a
# fault that repeats still does.
ctest --preset "$ZEPHYR_WIN_PRESET" --repeat until-pass:2
bash tests/e2e/two_screens_test.sh

echo "== release: dist/ =="
bash scripts/package.sh

echo "== installer and uninstaller under Wine =="
bash tests/install/install_test.sh
