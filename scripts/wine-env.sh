# Sourced by the run and test scripts: a fresh Wine prefix, a null sound device and a
# display (Xvfb when none is given, or always with ZEPHYR_XVFB=1). Sets WINE_ENV_DIR and
# an EXIT trap that stops Wine and Xvfb again.

WINE_ENV_DIR="$(mktemp -d /tmp/zephyrdesk-wine.XXXXXX)"
export WINEPREFIX="$WINE_ENV_DIR/prefix"

# 32-bit Windows programs need a kernel that runs 32-bit Linux code (Wine's 32-bit
# loader). Where the kernel has no IA-32 emulation the x86-64 build runs under wine64
# instead; ZEPHYR_WIN_PRESET names the build preset whose programs this prefix runs.
# With ZEPHYR_WINE_WOW64=1 the x86 programs run in a 64-bit prefix, as on 64-bit Windows
# ("Program Files (x86)", the registry's 32-bit view).
mkdir -p "$WINE_ENV_DIR/bin"
if /usr/lib/wine/wineserver32 --version >/dev/null 2>&1 && [ "${ZEPHYR_WINE_WOW64:-0}" = 1 ]; then
    export WINEARCH=win64 ZEPHYR_WIN_PRESET=win32
    export WINELOADER=/usr/lib/wine/wine64
elif /usr/lib/wine/wineserver32 --version >/dev/null 2>&1; then
    export WINEARCH=win32 ZEPHYR_WIN_PRESET=win32
    export WINELOADER=/usr/lib/wine/wine
else
    export WINEARCH=win64 ZEPHYR_WIN_PRESET=win64
    export WINELOADER=/usr/lib/wine/wine64
fi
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
    for n in $(seq 90 140); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
    done
    Xvfb ":$n" -screen 0 "${ZEPHYR_SCREEN:-1280x720x24}" -nolisten tcp >"$WINE_ENV_DIR/xvfb.log" 2>&1 &
    wine_env_xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
fi

wine_env_cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    [ -n "$wine_env_xvfb_pid" ] && kill "$wine_env_xvfb_pid" >/dev/null 2>&1 || true
    rm -rf "$WINE_ENV_DIR"
}
trap wine_env_cleanup EXIT

# Create the prefix on the display the programs will use (a prefix made without one
# gives later programs a desktop on which they cannot see each other's windows).
wineboot -i >"$WINE_ENV_DIR/wineboot.log" 2>&1
wineserver -w
