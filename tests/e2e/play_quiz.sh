#!/usr/bin/env bash
# Plays one quiz of ten questions on the real program, from the keyboard, in
# an X server of its own, and checks where each window comes up and what it
# shows. Usage: play_quiz.sh PROGRAM GLYPH_FOLDER
#
# Sets up the display and a desktop session bus with the screen-reader bus on
# it, then hands over to play_quiz.py, the player. Whatever happens, the X
# server and the program are gone when this script ends.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 PROGRAM GLYPH_FOLDER" >&2
    exit 2
fi
program=$(realpath "$1")
glyphs=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in Xvfb xdotool import dbus-run-session; do
    command -v "$tool" >/dev/null || fail "$tool is missing; run scripts/setup.sh"
done
[ -x "$program" ] || fail "no program at $program"

# Debian's screen-reader bindings live with the system's own Python.
python=""
for candidate in python3 /usr/bin/python3; do
    if "$candidate" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
        python=$candidate
        break
    fi
done
[ -n "$python" ] || fail "no Python with the AT-SPI bindings; run scripts/setup.sh"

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
    if [ $status -ne 0 ] && [ -s "$work/app.log" ]; then
        echo "--- the program's output:" >&2
        grep -v 'XDG_RUNTIME_DIR' "$work/app.log" >&2 || true
    fi
    rm -rf "$work"
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display itself and writes its number once it accepts
# clients.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -noreset \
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

# The session bus carries the screen-reader bus; the player starts the
# program on it. Run in the background so that a signal to this script is
# handled at once; timeout passes it on to everything the player started.
timeout -k 5 120 dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    exec "$@"' player "$python" "$here/play_quiz.py" "$program" "$glyphs" "$work" \
    2> >(grep -v -e "Failed to set fd limit" -e "Activating service" \
                 -e "Successfully activated" -e "SpiRegistry daemon" >&2) &
player_pid=$!
wait "$player_pid"
