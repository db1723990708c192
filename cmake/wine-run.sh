#!/usr/bin/env bash
# Runs a Windows program under Wine. scripts/wine-env.sh prepares the prefix and the
# display; these defaults only keep a bare run quiet and free of Mono/Gecko prompts.
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec wine "$@"
