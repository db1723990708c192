#!/usr/bin/env bash
# A library of 500 videos with 4K covers under Wine: the time to refresh the tiles (the
# first time, which makes the small copies of the covers in view and two screens ahead,
# then with the copies), to remove one video and to move one, with MainWindow on the
# screen, each with the library's files in the disk cache (warm) and
# evicted from it (cold: every file of the library folder dropped from the page cache with
# dd's nocache, checked with fincore; the rest of the system stays cached). Needs about
# 12 GB of disk for the covers. Build first (cmake --build --preset win32 or win64).
#   bash bench/library_edit.sh [count]
set -euo pipefail
cd "$(dirname "$0")/.."
count="${1:-500}"
source scripts/wine-env.sh
bench="${ZEPHYR_BENCH_DIR:-build/$ZEPHYR_WIN_PRESET/bench}"
library="$WINE_ENV_DIR/library"
mkdir -p "$library"
cp "$bench/library_edit_win.exe" "$library/"
program="$(winepath -w "$library/library_edit_win.exe")"

evict() {
    sync
    find "$library" -type f -exec dd if={} iflag=nocache count=0 status=none \;
    local cached
    cached="$(find "$library" -type f -exec fincore -b -n -o RES {} \; | awk '{ s += $1 } END { print s + 0 }')"
    echo "  (library evicted: $((cached / 1024 / 1024)) MB of it still cached)"
}
run() {  # cold|warm, refresh: the files evicted before the program starts
    [ "$1" = cold ] && evict
    echo "$1:"
    wine "$program" "$2" 2>/dev/null
}
change() {  # cold|warm, remove|move: the files evicted once the tiles are up, before the change
    local out="$WINE_ENV_DIR/change.out" go="$WINE_ENV_DIR/go"
    rm -f "$out" "$go"
    echo "$1:"
    ZEPHYR_BENCH_GO_FILE="$(winepath -w "$go")" WINEDEBUG=-all wine "$program" "$2" >"$out" 2>/dev/null &
    local pid=$!
    until grep -q '^ready' "$out" 2>/dev/null; do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    [ "$1" = cold ] && evict
    touch "$go"
    wait "$pid" || true
    grep -v '^ready' "$out"
}
fresh() {  # a library as made, without the covers' copies
    rm -rf "$library/Shipintupinmulu" "$library/chengxupeizhishipinwenjian.peizhi"
    wine "$program" make "$(winepath -w "$library")" "$count" 2>/dev/null
}

echo "== $count videos with 3840x2160 covers =="
start=$(date +%s)
fresh
echo "(library written in $(( $(date +%s) - start )) s)"
echo "-- the first refresh: the covers of the tiles in view and two screens ahead read once to make their copies --"
run cold refresh
echo "-- refreshes with the copies --"
run cold refresh
run warm refresh
echo "-- remove one --"
change cold remove
change warm remove
echo "-- move one --"
change cold move
change warm move
