#!/usr/bin/env bash
# Installs what is missing, builds ZephyrDesk and starts it under Wine inside a Wine
# desktop set up as a Chinese system, with devshell standing in for the Windows shell's
# desktop windows. On the first run it makes a small demo library (three short videos
# with their covers); once the program has started it presses Ctrl+Alt+Insert, which
# shows the main window with the library's tiles.
# Without a display it runs on Xvfb for ZEPHYR_RUN_SECONDS (default 20), saves a
# screenshot to build/demo/screenshot.png and stops. With a display it runs until the
# program is ended (Ctrl+Alt+End, or "退出程序" in the list's right-click menu).
#
# The program keeps its files beside the executable, in build/demo/ (delete
# build/demo/chengxupeizhishipinwenjian.peizhi to start from the demo library again).
# ZEPHYR_LAYOUT picks devshell's desktop layout: win7, win10 (default) or win11; the
# program is told the Windows version of that layout. ZEPHYR_DPI sets the display's DPI
# (96 by default; 144 is 150 %), ZEPHYR_SCREEN the screen size.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

bash scripts/install-deps.sh

headless=0
[ -z "${DISPLAY:-}" ] && headless=1
# A Chinese system for every Wine process of the prefix: the ANSI code page is then GBK,
# so the library's file names read as the Chinese they are.
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
# Wide enough for MainWindow (1051 × 650 at 50,50) and the control panel in the
# bottom-right corner side by side.
export ZEPHYR_SCREEN="${ZEPHYR_SCREEN:-1600x900x24}"
source scripts/wine-env.sh

cmake --preset "$ZEPHYR_WIN_PRESET" >/dev/null
cmake --build --preset "$ZEPHYR_WIN_PRESET" --target zephyrdesk devshell
build="$root/build/$ZEPHYR_WIN_PRESET"

demo="$root/build/demo"
mkdir -p "$demo"
cp "$build/zephyrdesk.exe" "$build/tools/devshell/devshell.exe" "$demo/"
bash scripts/demo-library.sh "$demo"

geometry="$ZEPHYR_SCREEN"
size="${geometry%x*}"
desktop="ZephyrDesk,$size"
layout="${ZEPHYR_LAYOUT:-win10}"
# The version decides how the program attaches; Wine knows no 24H2, whose layout tells.
version=win10
[ "$layout" = win7 ] && version=win7
wine reg add 'HKCU\Software\Wine\AppDefaults\zephyrdesk.exe' /v Version /d "$version" /f >/dev/null
if [ -n "${ZEPHYR_DPI:-}" ]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$ZEPHYR_DPI" /f >/dev/null
fi
cd "$demo"
wine explorer /desktop="$desktop" devshell.exe --layout="$layout" &
sleep 3  # devshell's desktop windows must exist before the program looks for them
wine explorer /desktop="$desktop" zephyrdesk.exe &
program=$!

# The show hotkey, pressed as a user would once the program has registered it, into the
# Wine desktop's window.
show_after=12
sleep "$show_after"
wine_desktop="$(xdotool search --name "^ZephyrDesk" 2>/dev/null | head -n 1 || true)"
[ -n "$wine_desktop" ] && xdotool windowfocus "$wine_desktop" 2>/dev/null || true
xdotool key ctrl+alt+Insert || true

if [ "$headless" = 1 ]; then
    sleep "$(( ${ZEPHYR_RUN_SECONDS:-20} > show_after ? ${ZEPHYR_RUN_SECONDS:-20} - show_after : 1 ))"
    ffmpeg -loglevel error -y -f x11grab -video_size "$size" -i "$DISPLAY" -frames:v 1 "$demo/screenshot.png"
    echo "screenshot: $demo/screenshot.png"
else
    wait "$program" || true
fi
