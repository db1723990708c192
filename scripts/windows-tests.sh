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
# A failed test runs a second time only when the failure is Wine's and not the program's:
# the test's Wine process did not end by its timeout although its results were written
# (GoogleTest's final "[  PASSED  ]" line is there), or it crashed, no check having failed,
# on a thread whose whole backtrace lies in Wine's own libraries, or whose stack holds
# addresses in Wine's libraries only where Wine could not unwind it (Wine 8's Media
# Foundation now and then pulls an object from under its own worker threads: its sample
# grabber on a resume, its video presenter at a shut-down). Every test that ran twice is
# listed at the end with its first result. Any other failure fails the run, as does a
# second failure of a test that ran again.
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
# Whether the output of test number $1 holds GoogleTest's final "[  PASSED  ]" line.
# (grep reads it whole: with pipefail, a grep that stopped early could fail the pipe.)
results_written() { test_output "$1" | grep '^\[  PASSED  \] ' >/dev/null; }

# The libraries and programs of this build: frames in them are the program's.
own_modules="$(find "build/$preset" \( -name '*.exe' -o -name '*.dll' \) -not -path '*/CMakeFiles/*' \
    -printf '%f\n' | sed 's/\.[^.]*$//' | sort -u | paste -sd, -)"
# When test number $1 crashed with no check failed, and every frame of the crashed thread's
# backtrace lies outside this build, prints the innermost named frame ("stream_queue_sample
# in mf"); fails otherwise. Where the backtrace names no library (64-bit Wine cannot unwind
# a call through a freed object: "=>0 0000000000000000"), the return addresses in the
# crashed thread's stack dump decide, placed by winedbg's list of modules: printed as "in
# rtworkq (from its stack)" when they lie in Wine's libraries and none in this build's.
wine_crash() {
    test_output "$1" | awk -v own="$own_modules" '
        function hex(text,    value, i) {
            value = 0
            text = tolower(text)
            for (i = 1; i <= length(text); i++) value = value * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
            return value
        }
        BEGIN { split(own, list, ","); for (i in list) ours[list[i]] = 1 }
        /^\[  FAILED  \] / { failed = 1 }
        /^Backtrace:/ && !seen { frames = 1; seen = 1; next }
        frames && /^(=>)? *[0-9]+ 0x[0-9a-fA-F]+/ {
            module = ""
            if (match($0, / in [^ ]+ \(/)) module = substr($0, RSTART + 4, RLENGTH - 6)
            if (module in ours) mine = 1
            if (module != "" && where == "") {
                name = $0; sub(/^(=>)? *[0-9]+ 0x[0-9a-fA-F]+ /, "", name); sub(/[+(].*/, "", name)
                where = (name ~ /^in$/ ? "" : name " ") "in " module
            }
            next
        }
        frames { frames = 0 }
        /^Stack dump:/ && !dumped { stack = 1; dumped = 1; next }
        stack && /^0x[0-9a-fA-F]+: / { for (i = 2; i <= NF; i++) words[++nwords] = hex($i); next }
        stack { stack = 0 }
        /^Modules:/ && !listed { modules = 1; listed = 1; next }
        modules && /^PE[ \t]+[0-9a-fA-F]+-[0-9a-fA-F]+/ {
            split($2, range, "-")
            ++nmodules; low[nmodules] = hex(range[1]); high[nmodules] = hex(range[2]); named[nmodules] = $NF
            next
        }
        modules && /^Threads:/ { modules = 0 }
        END {
            if (!seen || failed || mine) exit 1
            if (where == "") {
                for (w = 1; w <= nwords; w++) for (m = 1; m <= nmodules; m++) {
                    if (words[w] < low[m] || words[w] >= high[m]) continue
                    if (named[m] in ours) exit 1
                    if (where == "") where = "in " named[m] " (from its stack)"
                }
            }
            if (where == "") exit 1
            print where
        }'
}

again=()
declare -A first
failed=0
while IFS=: read -r number name; do
    reason="$(verdict "$number")"
    if [ "$reason" = Timeout ] && results_written "$number"; then
        again+=("$number")
        first[$number]="$name: its Wine process did not end by the timeout after its results were written"
    elif where="$(wine_crash "$number")"; then
        again+=("$number")
        first[$number]="$name: crashed inside Wine ($where), no check having failed"
    else
        echo "FAILED: #$number $name (${reason:-failed})"
        failed=1
    fi
done <"$results/LastTestsFailed.log"
[ "$failed" -eq 0 ] || exit 1

echo "== a second run of the tests that failed through Wine =="
list="$(IFS=,; echo "${again[*]}")"
run_ctest -I "0,0,0,$list"

echo "== tests that ran a second time (and passed then) =="
for number in "${again[@]}"; do echo "  #$number ${first[$number]}"; done
