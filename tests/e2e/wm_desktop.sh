#!/usr/bin/env bash
# Plays the real program on a desktop: an X server with a real window
# manager, which puts a frame around each window. Checks where every window's
# outer frame stands after each hand-over, that each new window is the active
# one, and that the window manager may not resize the windows.
# Usage: wm_desktop.sh PROGRAM WINDOW_MANAGER [SCREEN [DPI]]
#   WINDOW_MANAGER: openbox, metacity, fluxbox, icewm or jwm, or silent: a
#   stand-in (silent_wm.py) that takes the program's frame requests and
#   never answers, or unlisted: the same stand-in not offering to answer
#   them; under the stand-in only the start window's place is checked;
#   SCREEN: the
#   screen's size in its own pixels, 1920x1200 (the default, where no window
#   needs pulling back inside), or a smaller one such as 1920x1080 or
#   1366x768; DPI: the desktop's Xft.dpi, 96 (the default) or, as a desktop
#   set to 150 or 200 % has it, 144 or 192
#
# Sets up the display, the window manager and a desktop session bus with the
# screen-reader bus on it, then hands over to wm_desktop.py, the player.
# Whatever happens, the X server, the window manager and the program are gone
# when this script ends.
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 4 ]; then
    echo "usage: $0 PROGRAM WINDOW_MANAGER [SCREEN [DPI]]" >&2
    exit 2
fi
program=$(realpath "$1")
manager=$2
screen=${3:-1920x1200}
dpi=${4:-96}
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
session_logs+=(prelude)

python=$(find_python Xlib)
case "$manager" in
openbox) manager_command=(openbox --sm-disable) ;;
metacity) manager_command=(metacity --replace --sm-disable) ;;
fluxbox | icewm | jwm) manager_command=("$manager") ;;
silent) manager_command=("$python" "$here/silent_wm.py" "$work/requests.log") ;;
unlisted) manager_command=("$python" "$here/silent_wm.py" "$work/requests.log" --unlisted) ;;
*) fail "unknown window manager '$manager' (openbox, metacity, fluxbox, icewm, jwm, silent or unlisted)" ;;
esac
# Window managers write their settings into the home folder on first start:
# a throw-away one.
export HOME="$work/home"
mkdir -p "$HOME"

require_setup "$program" Xvfb xdotool dbus-run-session "${manager_command[0]}"

[[ "$screen" =~ ^[0-9]+x[0-9]+$ ]] || fail "screen '$screen' is not WIDTHxHEIGHT"
[[ "$dpi" =~ ^[0-9]+$ ]] || fail "dpi '$dpi' is not a number"
start_display "$screen"
# The window manager, the program and the player share one session bus, as
# on a desktop. The player waits for the window manager before it starts the
# program.
run_player 300 "${manager_command[*]}" "$python" "$here/wm_desktop.py" "$program" "$manager" \
    "$work" "$dpi"
