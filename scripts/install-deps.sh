#!/usr/bin/env bash
# Installs everything a new Debian 12 machine needs to build ZephyrDesk and run it
# and its tests under Wine. Idempotent: with everything installed it needs no rights;
# otherwise it runs apt-get as root, through sudo when started as another user.
set -euo pipefail

packages=(
    cmake ninja-build
    g++-mingw-w64-i686 mingw-w64-i686-dev
    g++-mingw-w64-x86-64 mingw-w64-x86-64-dev
    googletest libboost1.81-dev
    wine wine32:i386 wine64
    xvfb xauth
    xserver-xephyr libxinerama1 libxinerama1:i386
    gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386 gstreamer1.0-libav:i386
    libgl1:i386 libgl1-mesa-dri:i386
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
    libgl1 libgl1-mesa-dri
    ffmpeg
    fonts-wqy-microhei
    locales xdotool
    python3
    g++
    nsis
)

# The demo runs Wine as a Chinese system.
make_chinese_locale() {
    locale -a 2>/dev/null | grep -qix 'zh_CN.utf8' || localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ] && locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then exit 0; fi

if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "install-deps: packages (${missing[*]:-none}) or the zh_CN.UTF-8 locale are missing; run this as root to add them" >&2
        exit 1
    fi
    exec sudo -E bash "$0" "$@"
fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    # apt-get keeps what it downloads, some 700 MB for a new machine's set, which the
    # tests' Wine prefixes need more: the packages of this install go once installed.
    apt-get install -y -qq --no-install-recommends -o APT::Keep-Downloaded-Packages=false "${missing[@]}"
fi
make_chinese_locale
