#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests: the Windows-free core
# natively under ASan/UBSan, then the Windows program's tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

echo "== native core (ASan/UBSan) =="
cmake --preset native >/dev/null
cmake --build --preset native
ctest --preset native

echo "== Windows builds: x86 (the shipped program) and x64 =="
for preset in win32 win64; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done

source scripts/wine-env.sh
echo "== Windows tests under Wine ($ZEPHYR_WIN_PRESET build) =="
ctest --preset "$ZEPHYR_WIN_PRESET"
