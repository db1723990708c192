#!/usr/bin/env bash
# CPU per minute of the program playing one clip (640×360 unless ZEPHYR_CLIP_SIZE says
# otherwise, 30 frames a second, no sound) as the wallpaper on the primary monitor alone
# and on both monitors of two, beside two separate players of the clip, one per monitor,
# all in one run under Wine on a display of two monitors (1280×720 and 1024×768, side by
# side; scripts/two-screens-env.sh).
# Build first (cmake --build --preset win32 or win64).
#   bash bench/screens_cpu.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
source scripts/two-screens-env.sh
bench="${ZEPHYR_BENCH_DIR:-build/$ZEPHYR_WIN_PRESET/bench}"
clip="$WINE_ENV_DIR/clip_30fps.mp4"
# Long enough that no figure spans the clip's end and the start of the next round.
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "testsrc2=size=${ZEPHYR_CLIP_SIZE:-640x360}:rate=30:duration=$((seconds + 20))" \
    -c:v libx264 -preset veryfast -crf 23 -pix_fmt yuv420p -an -movflags +faststart "$clip"
echo "== CPU per minute, ${seconds} s each: one ${ZEPHYR_CLIP_SIZE:-640x360} clip at 30 frames a second =="
wine "$bench/screens_cpu_win.exe" --seconds="$seconds" --clip="$(winepath -w "$clip")" 2>/dev/null
