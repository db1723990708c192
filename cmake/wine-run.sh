#!/usr/bin/env bash
# Runs a Windows program under Wine. scripts/wine-env.sh prepares the prefix and the
# display; these defaults only keep a bare run quiet and free of Mono/Gecko prompts.
# scripts/windows-tests.sh runs tests on several Wine desktops at once (each a prefix on
# a display of its own): ctest names the one it gave this test, which then runs there.
if [ -n "${CTEST_RESOURCE_GROUP_0_DESKTOPS:-}" ] && [ -n "${ZEPHYR_WINE_DESKTOPS:-}" ]; then
    desktop="${CTEST_RESOURCE_GROUP_0_DESKTOPS#id:}"
    source "$ZEPHYR_WINE_DESKTOPS/${desktop%%,*}"
fi
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec wine "$@"
