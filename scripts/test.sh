#!/usr/bin/env bash
# Installs what is missing, builds what the tests need and runs all tests: the Windows
# program's tests under Wine on a Chinese system (scripts/windows-tests.sh, which says
# which tests, if any, needed a second run), beside them the Windows-free core natively
# under ASan/UBSan and the test of the rule for a second run, then the tests of the
# wallpaper on two monitors; last it makes the release (scripts/package.sh) and tests its
# installer and uninstaller under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each stage's heading says how long the run has taken so far, and the room left where
# the Wine prefixes go (docs/testing.md: the run needs about 2.5 GB).
source scripts/free-space.sh
stage() { echo "== $* == ($((SECONDS / 60)) min $((SECONDS % 60)) s, $(free_mb "${TMPDIR:-/tmp}") MB free)"; }

bash scripts/install-deps.sh

# The tests run the build of the architecture that this machine's Wine runs: x86, or
# x86-64 where the kernel cannot run 32-bit programs. The shipped program is the x86
# build, compiled in any case.
source scripts/wine-arch.sh
stage "Windows build ($ZEPHYR_WIN_PRESET): the tests and the programs they start"
cmake --preset "$ZEPHYR_WIN_PRESET" >/dev/null
cmake --build --preset "$ZEPHYR_WIN_PRESET" --target core_tests win_tests e2e_tests install_tests

# The Windows tests spend much of their time waiting for Wine and leave the processors a
# third idle: the native tests and the x86 program's compile use that time, at the
# lowest priority, and say how they went once the tests under Wine are done.
side_log="$(mktemp /tmp/zephyrdesk-side.XXXXXX)"
(
    set -euo pipefail
    renice -n 19 -p "$BASHPID" >/dev/null  # and so all it starts
    stage "native core (ASan/UBSan) and the rule for a second run, beside the Windows tests"
    cmake --preset native >/dev/null
    cmake --build --preset native --target core_tests
    ctest --preset native
    if [ "$ZEPHYR_WIN_PRESET" != win32 ]; then
        stage "the shipped x86 program, beside the Windows tests"
        cmake --preset win32 >/dev/null
        cmake --build --preset win32 --target zephyrdesk
    fi
) >"$side_log" 2>&1 </dev/null &
side=$!
trap 'kill "$side" 2>/dev/null || true' EXIT

stage "Windows tests under Wine"
bash scripts/windows-tests.sh

side_status=0
wait "$side" || side_status=$?
cat "$side_log"
rm -f "$side_log"
[ "$side_status" -eq 0 ] || { echo "the native tests or the x86 program's compile failed" >&2; exit 1; }

stage "the wallpaper on two monitors, under Wine"
bash tests/e2e/two_screens_test.sh

stage "release: dist/"
bash scripts/package.sh

stage "installer and uninstaller under Wine"
bash tests/install/install_test.sh
