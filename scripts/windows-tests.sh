#!/usr/bin/env bash
# Runs the Windows tests under Wine with ctest, in a fresh prefix set up as a Chinese
# system (the program is made for one: the ANSI code page is GBK), on the build that this
# machine runs (scripts/wine-env.sh picks it). Arguments go to ctest:
#
#   bash scripts/windows-tests.sh                  # all of them
#   bash scripts/windows-tests.sh -R RecordStore   # some
#
# A failed test runs a second time only when the failure is Wine's and not the program's:
# the test's Wine process did not end by its timeout although its results were written
# (GoogleTest's final "[  PASSED  ]" line is there). Every test that ran twice is listed at
# the end with its first result. Any other failure fails the run, as does a second
# failure of a test that ran again.
set -euo pipefail
cd "$(dirname "$0")/.."

# Every Wine process of the prefix, wineboot included, runs with the Chinese locale.
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
source scripts/wine-env.sh
preset="$ZEPHYR_WIN_PRESET"
results="build/$preset/Testing/Temporary"
console="$WINE_ENV_DIR/ctest.log"

set +e
ctest --preset "$preset" "$@" 2>&1 | tee "$console"
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] && { echo "== no test ran a second time =="; exit 0; }
[ -s "$results/LastTestsFailed.log" ] || exit "$status"  # ctest itself failed

# ctest's verdict on test number $1 ("Timeout", "Failed", "Exception: SegFault", ...).
verdict() {
    sed -nE "s/^ *[0-9]+\/[0-9]+ Test +#$1: .*\*\*\*(.+[^ ]) +[0-9.]+ sec\$/\1/p" "$console" | tail -n 1
}
# Whether the output of test number $1 holds GoogleTest's final "[  PASSED  ]" line.
results_written() {
    awk -v n="$1" '
        index($0, n "/") == 1 && $0 ~ "^" n "/[0-9]+ Testing: " { inside = 1; next }
        inside && /^<end of output>$/ { exit }
        inside && /^\[  PASSED  \] / { written = 1 }
        END { exit !written }' "$results/LastTest.log"
}

again=()
declare -A first
failed=0
while IFS=: read -r number name; do
    reason="$(verdict "$number")"
    if [ "$reason" = Timeout ] && results_written "$number"; then
        again+=("$number")
        first[$number]="$name: its Wine process did not end by the timeout after its results were written"
    else
        echo "FAILED: #$number $name (${reason:-failed})"
        failed=1
    fi
done <"$results/LastTestsFailed.log"
[ "$failed" -eq 0 ] || exit 1

echo "== a second run of the tests whose Wine process did not end =="
list="$(IFS=,; echo "${again[*]}")"
ctest --preset "$preset" -I "0,0,0,$list"

echo "== tests that ran a second time (and passed then) =="
for number in "${again[@]}"; do echo "  #$number ${first[$number]}"; done
