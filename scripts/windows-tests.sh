#!/usr/bin/env bash
# Runs the Windows tests under Wine with ctest, on the build that this machine runs
# (scripts/wine-arch.sh picks it), in fresh prefixes set up as a Chinese system (the
# program is made for one: the ANSI code page is GBK). Arguments go to ctest:
#
#   bash scripts/windows-tests.sh                  # all of them
#   bash scripts/windows-tests.sh -R RecordStore   # some
#
# Two tests run at a time, each on a Wine desktop of its own (a prefix on a display of its
# own): ctest hands the desktops out (desktops.json below lists them as a resource),
# cmake/wine-run.sh runs each test on the one it got. The Windows tests change their
# prefix's registry, take hotkeys and cover the screen, so a desktop serves one test at a
# time.
#
# A failed test runs a second time only when the failure is Wine's and not the program's,
# as scripts/retry-policy.py decides from the test's output: its Wine process did not end
# by its timeout after its results said it passed, or it crashed inside Wine's own
# libraries, no check having failed. Every test that ran twice is listed at the end with
# its first result. Any other failure fails the run, as does a second failure of a test
# that ran again.
set -euo pipefail
cd "$(dirname "$0")/.."

# Every Wine process of the prefixes, wineboot included, runs with the Chinese locale.
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8

desktops="$(mktemp -d /tmp/zephyrdesk-desktops.XXXXXX)"
export ZEPHYR_WINE_DESKTOPS="$desktops"
# Desktop 1 in a shell of its own, until this one is done; this shell's is desktop 0.
(
    source scripts/wine-env.sh
    wine_env_describe >"$desktops/1.part" && mv "$desktops/1.part" "$desktops/1"
    while [ ! -e "$desktops/done" ]; do sleep 0.5; done
) &
second_desktop=$!
source scripts/wine-env.sh
source scripts/failing-folders.sh
windows_tests_cleanup() {
    touch "$desktops/done"
    wait "$second_desktop" || true
    rm -rf "$desktops"
    wine_env_cleanup
    failing_folders_cleanup
}
trap windows_tests_cleanup EXIT
wine_env_describe >"$desktops/0"
while [ ! -e "$desktops/1" ]; do
    kill -0 "$second_desktop" 2>/dev/null || { echo "the second Wine desktop did not start" >&2; exit 1; }
    sleep 0.2
done
cat >"$desktops/desktops.json" <<'EOF'
{
  "version": {"major": 1, "minor": 0},
  "local": [{"desktops": [{"id": "0", "slots": 1}, {"id": "1", "slots": 1}]}]
}
EOF
preset="$ZEPHYR_WIN_PRESET"
run_ctest() { ctest --preset "$preset" -j 2 --resource-spec-file "$desktops/desktops.json" "$@"; }

results="build/$preset/Testing/Temporary"
console="$WINE_ENV_DIR/ctest.log"
set +e
run_ctest "$@" 2>&1 | tee "$console"
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] && { echo "== no test ran a second time =="; exit 0; }
[ -s "$results/LastTestsFailed.log" ] || exit "$status"  # ctest itself failed

# ctest's verdict on test number $1 ("Timeout", "Failed", "Exception: SegFault", ...).
verdict() {
    sed -nE "s/^ *[0-9]+\/[0-9]+ Test +#$1: .*\*\*\*(.+[^ ]) +[0-9.]+ sec\$/\1/p" "$console" | tail -n 1
}
# The output of test number $1, as ctest kept it.
test_output() {
    awk -v n="$1" '
        index($0, n "/") == 1 && $0 ~ "^" n "/[0-9]+ Testing: " { inside = 1; next }
        inside && /^<end of output>$/ { exit }
        inside { print }' "$results/LastTest.log"
}

# The libraries and programs of this build: frames in them are the program's.
own_modules="$(find "build/$preset" \( -name '*.exe' -o -name '*.dll' \) -not -path '*/CMakeFiles/*' \
    -printf '%f\n' | sed 's/\.[^.]*$//' | sort -u | paste -sd, -)"

again=()
declare -A first
failed=0
while IFS=: read -r number name; do
    reason="$(verdict "$number")"
    if decision="$(test_output "$number" |
        python3 scripts/retry-policy.py --verdict "$reason" --own-modules "$own_modules")"; then
        again+=("$number")
        first[$number]="$name: ${decision#retry: }"
    else
        echo "FAILED: #$number $name (${reason:-failed}: ${decision#fail: })"
        failed=1
    fi
done <"$results/LastTestsFailed.log"
[ "$failed" -eq 0 ] || exit 1

echo "== a second run of the tests that failed through Wine =="
list="$(IFS=,; echo "${again[*]}")"
run_ctest -I "0,0,0,$list"

echo "== tests that ran a second time (and passed then) =="
for number in "${again[@]}"; do echo "  #$number ${first[$number]}"; done
