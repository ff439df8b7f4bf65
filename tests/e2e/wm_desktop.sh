#!/usr/bin/env bash
# Plays the real program on a desktop: an X server with a real window
# manager, which puts a frame around each window. Checks where every window's
# outer frame stands after each hand-over, that each new window is the active
# one, and that the window manager may not resize the windows.
# Usage: wm_desktop.sh PROGRAM WINDOW_MANAGER   (openbox or metacity)
#
# Sets up the display, the window manager and a desktop session bus with the
# screen-reader bus on it, then hands over to wm_desktop.py, the player.
# Whatever happens, the X server, the window manager and the program are gone
# when this script ends.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 PROGRAM WINDOW_MANAGER" >&2
    exit 2
fi
program=$(realpath "$1")
manager=$2
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

case "$manager" in
openbox) manager_command=(openbox --sm-disable) ;;
metacity) manager_command=(metacity --replace --sm-disable) ;;
*) fail "unknown window manager '$manager' (openbox or metacity)" ;;
esac

for tool in Xvfb xdotool dbus-run-session "$manager"; do
    command -v "$tool" >/dev/null || fail "$tool is missing; run scripts/setup.sh"
done
[ -x "$program" ] || fail "no program at $program"

# Debian's screen-reader and X bindings live with the system's own Python.
python=""
for candidate in python3 /usr/bin/python3; do
    if "$candidate" -c 'import gi, Xlib; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
        python=$candidate
        break
    fi
done
[ -n "$python" ] || fail "no Python with the AT-SPI and X bindings; run scripts/setup.sh"

work=$(mktemp -d)
chmod 700 "$work"
xvfb_pid=""
player_pid=""

cleanup() {
    local status=$?
    if [ -n "$player_pid" ]; then
        kill "$player_pid" 2>/dev/null || true
    fi
    if [ -s "$work/app.pid" ]; then
        kill -9 "$(cat "$work/app.pid")" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    if [ $status -ne 0 ]; then
        for log in app wm; do
            if [ -s "$work/$log.log" ]; then
                echo "--- $log.log:" >&2
                grep -v 'XDG_RUNTIME_DIR' "$work/$log.log" >&2 || true
            fi
        done
    fi
    rm -rf "$work"
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A desktop screen, large enough that no window has to be pulled back inside.
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb gave no display within 20 s"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY XAUTHORITY

# The window manager, the program and the player share one session bus, as
# on a desktop. The player waits for the window manager before it starts the
# program. timeout passes a signal on to everything started inside.
WM_LOG="$work/wm.log" timeout -k 5 300 dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    manager=$1; shift
    read -r -a command <<<"$manager"
    "${command[@]}" >"$WM_LOG" 2>&1 &
    exec "$@"' player "${manager_command[*]}" \
    "$python" "$here/wm_desktop.py" "$program" "$manager" "$work" \
    2> >(grep -v -e "Failed to set fd limit" -e "Activating service" \
                 -e "Successfully activated" -e "SpiRegistry daemon" >&2) &
player_pid=$!
wait "$player_pid"
