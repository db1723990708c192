# Sourced by the run and test scripts: a fresh Wine prefix, a null sound device and a
# display (Xvfb when none is given, or always with ZEPHYR_XVFB=1). Sets WINE_ENV_DIR and
# an EXIT trap that stops Wine and Xvfb again.

WINE_ENV_DIR="$(mktemp -d -t zephyrdesk-wine.XXXXXX)"  # in TMPDIR, else /tmp
export WINEPREFIX="$WINE_ENV_DIR/prefix"

source "$(dirname "${BASH_SOURCE[0]}")/wine-arch.sh"
source "$(dirname "${BASH_SOURCE[0]}")/free-space.sh"
mkdir -p "$WINE_ENV_DIR/bin"
for shim in wine wine-stable; do
    printf '#!/bin/sh\nexec "$WINELOADER" "$@"\n' > "$WINE_ENV_DIR/bin/$shim"
    chmod +x "$WINE_ENV_DIR/bin/$shim"
done
export PATH="$WINE_ENV_DIR/bin:$PATH"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="

# Media Foundation fails without a sound device (0xC00D4E84): give Wine an ALSA null one.
export HOME="$WINE_ENV_DIR/home"
mkdir -p "$HOME"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$HOME/.asoundrc"

wine_env_xvfb_pid=""
if [ -z "${DISPLAY:-}" ] || [ "${ZEPHYR_XVFB:-0}" = 1 ]; then
    # Xvfb takes a free display number itself and writes it once it accepts clients.
    Xvfb -displayfd 3 -screen 0 "${ZEPHYR_SCREEN:-1280x720x24}" -nolisten tcp \
        3>"$WINE_ENV_DIR/display" >"$WINE_ENV_DIR/xvfb.log" 2>&1 &
    wine_env_xvfb_pid=$!
    for _ in $(seq 1 100); do [ -s "$WINE_ENV_DIR/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n 1 "$WINE_ENV_DIR/display")"
fi

wine_env_anchor_fd=""
wine_env_cleanup() {
    [ -n "$wine_env_anchor_fd" ] && exec {wine_env_anchor_fd}>&- || true
    wineserver -k >/dev/null 2>&1 || true
    [ -n "$wine_env_xvfb_pid" ] && kill "$wine_env_xvfb_pid" >/dev/null 2>&1 || true
    rm -rf "$WINE_ENV_DIR"
}
trap wine_env_cleanup EXIT

# A step of setting up the prefix that fails ends the script saying which, with the room
# left beside the prefix: where the disk is full, Wine's programs end with exit code 53
# (the low byte of "DLL not found", as the prefix's copies of them could not be written)
# and print nothing else. A prefix takes about 0.6 GB, a 64-bit one 1.3 GB.
wine_env_failed() {  # step, exit code
    echo "wine-env: $1 failed (exit code $2); $(free_mb "$WINE_ENV_DIR") MB free beside the prefix" >&2
    [ ! -s "$WINE_ENV_DIR/wineboot.log" ] || tail -n 20 "$WINE_ENV_DIR/wineboot.log" >&2
    exit "$2"
}

# Create the prefix on the display the programs will use (a prefix made without one
# gives later programs a desktop on which they cannot see each other's windows).
wineboot -i >"$WINE_ENV_DIR/wineboot.log" 2>&1 || wine_env_failed "making the Wine prefix (wineboot -i)" $?
# A program that crashes prints its backtrace and ends, instead of waiting behind a crash
# dialog that nobody answers until a test's timeout.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 ||
    wine_env_failed "turning off Wine's crash dialog" $?
# wined3d's command-stream thread stays on (Wine's default) although it spins away much
# of a playing engine's CPU: without it Wine 8 crashes in the media engine's
# TransferVideoFrame (docs/wine.md).
wineserver -w

# Wine starts its system processes (services, the desktop's explorer, …) with the first
# program that needs them, and they inherit that program's standard output and error: a
# test's output pipe then stays open after the test has ended, for as long as the system
# processes run, and ctest waits for it until the test's timeout. They are started here
# with none of a test's pipes, and one idle program keeps them running for the whole
# session (it ends when the shell closes its input).
mkfifo "$WINE_ENV_DIR/anchor"
wine cmd.exe /k <"$WINE_ENV_DIR/anchor" >/dev/null 2>&1 &
exec {wine_env_anchor_fd}>"$WINE_ENV_DIR/anchor"
wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || wine_env_failed "starting Wine's system processes" $?

# This prefix and display as lines a shell can source, for programs that are started
# elsewhere but must run here (cmake/wine-run.sh).
wine_env_describe() {
    declare -p WINEPREFIX WINEARCH WINELOADER DISPLAY HOME PATH WINEDEBUG WINEDLLOVERRIDES LANG LC_ALL 2>/dev/null |
        sed 's/^declare -x /export /'
}
