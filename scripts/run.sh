#!/usr/bin/env bash
# Installs what is missing, builds ZephyrDesk and starts it under Wine inside a Wine
# desktop, with devshell standing in for the Windows shell's desktop windows.
# Without a display it runs on Xvfb for ZEPHYR_RUN_SECONDS (default 20), saves a
# screenshot to build/demo/screenshot.png and stops. With a display it runs until the
# program is ended (Ctrl+Alt+End, or "退出程序" in the list's right-click menu).
#
# The program keeps its files beside the executable, in build/demo/. ZEPHYR_LAYOUT
# picks devshell's desktop layout: win7, win10 (default) or win11.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

bash scripts/install-deps.sh

headless=0
[ -z "${DISPLAY:-}" ] && headless=1
source scripts/wine-env.sh

cmake --preset "$ZEPHYR_WIN_PRESET" >/dev/null
cmake --build --preset "$ZEPHYR_WIN_PRESET" --target zephyrdesk devshell
build="$root/build/$ZEPHYR_WIN_PRESET"

demo="$root/build/demo"
mkdir -p "$demo"
cp "$build/zephyrdesk.exe" "$build/tools/devshell/devshell.exe" "$demo/"

geometry="${ZEPHYR_SCREEN:-1280x720x24}"
size="${geometry%x*}"
desktop="ZephyrDesk,$size"
cd "$demo"
wine explorer /desktop="$desktop" devshell.exe --layout="${ZEPHYR_LAYOUT:-win10}" &
sleep 3  # devshell's desktop windows must exist before the program looks for them
wine explorer /desktop="$desktop" zephyrdesk.exe &
program=$!

if [ "$headless" = 1 ]; then
    sleep "${ZEPHYR_RUN_SECONDS:-20}"
    ffmpeg -loglevel error -y -f x11grab -video_size "$size" -i "$DISPLAY" -frames:v 1 "$demo/screenshot.png"
    echo "screenshot: $demo/screenshot.png"
else
    wait "$program" || true
fi
