# Sourced by scripts that run or build for Wine: which Wine this machine runs and so which
# build preset's programs run here (ZEPHYR_WIN_PRESET), with WINEARCH and WINELOADER.
#
# 32-bit Windows programs need a kernel that runs 32-bit Linux code (Wine's 32-bit
# loader). Where the kernel has no IA-32 emulation the x86-64 build runs under wine64
# instead.
# With ZEPHYR_WINE_WOW64=1 the x86 programs run in a 64-bit prefix, as on 64-bit Windows
# ("Program Files (x86)", the registry's 32-bit view).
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
