#!/usr/bin/env bash
# Runs a Qt Test program on a real X server: an Xvfb of its own, with no
# window manager (the program starts the ones it needs), a desktop session
# bus, and the X11 platform. The program finds the stand-in window manager
# (silent_wm.py) and a Python that runs it in SORVEL_STAND_IN_WM and
# SORVEL_PYTHON.
# Usage: x11_session.sh [--dpi DPI] [--second-screen] PROGRAM [ARGS...]
#   DPI: the desktop's Xft.dpi, 96 (the default) or, as a desktop set to
#   150 % has it, 144
#   --second-screen: the display has two X screens, a small one first, and
#   the program runs on the second (DISPLAY=:N.1)
# Whatever happens, the X server and all the program started are gone when
# this script ends.
set -euo pipefail

dpi=96
first_screen=""
if [ "${1:-}" = --dpi ]; then
    dpi=$2
    shift 2
fi
if [ "${1:-}" = --second-screen ]; then
    first_screen=800x600
    shift
fi
if [ $# -lt 1 ]; then
    echo "usage: $0 [--dpi DPI] [--second-screen] PROGRAM [ARGS...]" >&2
    exit 2
fi
program=$(realpath "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"

python=$(find_python Xlib)
require_setup "$program" Xvfb xrdb openbox dbus-run-session
[[ "$dpi" =~ ^[0-9]+$ ]] || fail "dpi '$dpi' is not a number"

# Window managers write their settings into the home folder on first start:
# a throw-away one.
export HOME="$work/home"
mkdir -p "$HOME"
if [ -n "$first_screen" ]; then
    start_display "$first_screen" 1920x1200
else
    start_display 1920x1200
fi
if [ "$dpi" != 96 ]; then
    echo "Xft.dpi: $dpi" | xrdb -merge
fi
export QT_QPA_PLATFORM=xcb SORVEL_PYTHON="$python" SORVEL_STAND_IN_WM="$here/silent_wm.py"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING
run_player 580 "" "$program" "$@"
