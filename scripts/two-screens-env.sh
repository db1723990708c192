# Sourced by the two-screen test and benchmark: a display that Wine reports as two
# monitors, and on it the fresh Wine prefix of wine-env.sh.
#
# Xvfb's own screens all begin at (0, 0) under Xinerama: Xephyr, running inside a plain
# Xvfb, places each of its screens where it is told, and Wine reads them through Xinerama
# once the prefix has XRandR turned off (docs/wine.md).
#
# two_screens_layout right|left|above   restarts the screens in that arrangement: the
#   second monitor (1024x768) right of, left of or above the primary (1280x720); Wine
#   puts the primary's corner at (0, 0), so left and above give negative coordinates.
# Sets TWO_SCREENS_LAYOUT and DISPLAY; the EXIT trap stops Wine, Xephyr and Xvfb.

two_screens_free_display() {
    local n
    for n in $(seq "$1" $(( $1 + 60 ))); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo "$n"; return; }
    done
    return 1
}

two_screens_wait_for() {  # display number
    local _
    for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$1" ] && return 0; sleep 0.1; done
    echo "two-screens-env: display :$1 did not come up" >&2
    return 1
}

two_screens_host="$(two_screens_free_display 150)"
# Room for the two screens side by side or one above the other.
Xvfb ":$two_screens_host" -screen 0 2400x1600x24 -nolisten tcp >/dev/null 2>&1 &
two_screens_xvfb_pid=$!
two_screens_wait_for "$two_screens_host"
two_screens_display="$(two_screens_free_display $(( two_screens_host + 1 )))"
two_screens_xephyr_pid=""

two_screens_stop_xephyr() {
    [ -n "$two_screens_xephyr_pid" ] || return 0
    kill "$two_screens_xephyr_pid" >/dev/null 2>&1 || true
    wait "$two_screens_xephyr_pid" 2>/dev/null || true
    two_screens_xephyr_pid=""
}

two_screens_start_xephyr() {  # layout
    # -origin places the next screen in the Xinerama layout; screen 0 is Wine's primary.
    local screens
    case "$1" in
        right) screens=(-origin 0,0 -screen 1280x720 -origin 1280,0 -screen 1024x768) ;;
        left) screens=(-origin 1024,0 -screen 1280x720 -origin 0,0 -screen 1024x768) ;;
        above) screens=(-origin 0,768 -screen 1280x720 -origin 0,0 -screen 1024x768) ;;
        *) echo "two-screens-env: unknown layout $1" >&2; return 1 ;;
    esac
    DISPLAY=":$two_screens_host" Xephyr ":$two_screens_display" "${screens[@]}" +xinerama -nolisten tcp \
        -no-host-grab -br >/dev/null 2>&1 &
    two_screens_xephyr_pid=$!
    two_screens_wait_for "$two_screens_display"
    TWO_SCREENS_LAYOUT="$1"
}

two_screens_start_xephyr right
export DISPLAY=":$two_screens_display" ZEPHYR_XVFB=0
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

two_screens_cleanup() {
    wine_env_cleanup
    two_screens_stop_xephyr
    kill "$two_screens_xvfb_pid" >/dev/null 2>&1 || true
}
trap two_screens_cleanup EXIT

wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f >/dev/null
wineserver -k >/dev/null 2>&1 || true
wineserver -w

# Wine reads the monitors when its first program starts on the new screens.
two_screens_layout() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w
    two_screens_stop_xephyr
    two_screens_start_xephyr "$1"
}
