#!/usr/bin/env bash
# CPU per minute and frames drawn a second of playing one clip (30 frames a second, no
# sound) through the program's engine in a child window, as the wallpaper plays, and in a
# top-level window, beside a bare media-engine program that draws the same ways and bare
# MFPlay, all in one run under Wine, for a 1280×720 clip and a 3840×2160 one, each in a
# 1280×720 window (ZEPHYR_CLIP_SIZES gives other sizes). Build first (cmake --build
# --preset win32 or win64).
#   bash bench/playback_cpu.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
source scripts/wine-env.sh
bench="${ZEPHYR_BENCH_DIR:-build/$ZEPHYR_WIN_PRESET/bench}"

run() {  # label, program and arguments; prints the program's figure lines
    local label="$1"; shift
    wine "$@" 2>/dev/null | grep -E "cpu_while_playing|frames_drawn" | sed "s/^/  /" || echo "  $label: did not run"
}
for size in ${ZEPHYR_CLIP_SIZES:-1280x720 3840x2160}; do
    clip="$WINE_ENV_DIR/clip_${size}_30fps.mp4"
    ffmpeg -hide_banner -loglevel error -y -f lavfi -i "testsrc2=size=$size:rate=30:duration=$((seconds + 20))" \
        -c:v libx264 -preset veryfast -crf 23 -pix_fmt yuv420p -an -movflags +faststart "$clip"
    windows_clip="$(winepath -w "$clip")"
    echo "== ${seconds} s of a ${size} clip at 30 frames a second in a 1280x720 window," \
        "CPU per minute = cpu_while_playing_percent x 0.6 s =="
    run engine-child "$bench/engine_play_win.exe" "$windows_clip" "$seconds" 1280 720 --child
    run engine "$bench/engine_play_win.exe" "$windows_clip" "$seconds" 1280 720
    run bare-memory "$bench/bare_media_engine_win.exe" "$windows_clip" "$seconds" 1280 720
    run bare-direct "$bench/bare_media_engine_win.exe" "$windows_clip" "$seconds" 1280 720 --direct
    run bare-mfplay "$bench/bare_mfplay_win.exe" "$windows_clip" "$seconds" 1280 720
    rm -f "$clip"
done
