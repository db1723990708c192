#!/usr/bin/env bash
# Makes the release of the shipped program (the x86 build, Release) with CPack's ZIP and
# NSIS generators:
#   dist/ZephyrDesk-<version>-x86.zip     portable: the program and its watchdog in a folder ZephyrDesk
#   dist/ZephyrDesk-<version>-setup.exe   the installer
# The version is the project's (project() in CMakeLists.txt). Two runs give the same
# bytes: the files' times are those of the last commit (SOURCE_DATE_EPOCH).
#
#   bash scripts/package.sh [win32|win64]
#
# win64 packs the x86-64 build instead (ZephyrDesk-<version>-x64.zip and
# ZephyrDesk-<version>-x64-setup.exe), for testing the installer where the kernel cannot
# run 32-bit programs. ZEPHYR_VERSION=<major.minor.patch> packs the build under another
# version (the installer's test makes an update so); ZEPHYR_DIST=<folder> puts the files
# there instead of dist/.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
preset="${1:-win32}"
case "$preset" in
    win32 | win64) ;;
    *) echo "usage: $0 [win32|win64]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh

export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}"
# The override holds for this configure only: without ZEPHYR_VERSION the project's.
cmake --preset "$preset" -DZEPHYR_VERSION_OVERRIDE="${ZEPHYR_VERSION:-}" >/dev/null
cmake --build --preset "$preset" --target zephyrdesk zephyrdesk-watchdog
build="$root/build/$preset"
rm -rf "$build/release"
(cd "$build" && cpack --config CPackConfig.cmake >/dev/null)

dist="${ZEPHYR_DIST:-$root/dist}"
mkdir -p "$dist"
for file in "$build"/release/ZephyrDesk-*; do
    cp "$file" "$dist/"
    printf '%s  %s bytes\n' "$dist/$(basename "$file")" "$(stat -c %s "$file")"
done
