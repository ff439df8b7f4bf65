#!/usr/bin/env bash
# Plays the real program on a desktop: an X server with a real window
# manager, which puts a frame around each window. Checks where every window's
# outer frame stands after each hand-over, that each new window is the active
# one, and that the window manager may not resize the windows.
# Usage: wm_desktop.sh PROGRAM WINDOW_MANAGER [SCREEN [DPI]]
#   WINDOW_MANAGER: openbox, metacity, fluxbox, icewm or jwm, dwm (which
#   frames nothing and leaves every window on the root window), or silent: a
#   stand-in (silent_wm.py) that takes the program's frame requests and
#   never answers, or unlisted: the same stand-in not offering to answer
#   them; under the stand-in only the start window's place is checked;
#   or openbox-late: openbox and a panel started by the player only once
#   the program is up, and replaced by a new openbox in mid-quiz;
#   SCREEN: the
#   screen's size in its own pixels, 1920x1200 (the default, where no window
#   needs pulling back inside), or a smaller one such as 1920x1080 or
#   1366x768; or two monitors side by side, LEFTxH,RIGHTxH (1920x1200,1366x768:
#   RandR monitors on one X screen as wide as both, the left one first);
#   DPI: the desktop's Xft.dpi, 96 (the default) or, as a desktop set to 125,
#   150 or 200 % has it, 120, 144 or 192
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
openbox | openbox-late) manager_command=(openbox --sm-disable) ;;
metacity) manager_command=(metacity --replace --sm-disable) ;;
fluxbox | icewm | jwm | dwm) manager_command=("$manager") ;;
silent) manager_command=("$python" "$here/silent_wm.py" "$work/requests.log") ;;
unlisted) manager_command=("$python" "$here/silent_wm.py" "$work/requests.log" --unlisted) ;;
*) fail "unknown window manager '$manager' (openbox, openbox-late, metacity, fluxbox, icewm, jwm, dwm, silent or unlisted)" ;;
esac
prelude="${manager_command[*]}"
if [ "$manager" = openbox-late ]; then
    # The player starts it, after the program.
    export LATE_MANAGER="$prelude"
    prelude=""
fi
# Window managers write their settings into the home folder on first start:
# a throw-away one.
export HOME="$work/home"
mkdir -p "$HOME"
if [ "$manager" = fluxbox ]; then
    # fluxbox sets the style's wallpaper through fbsetbg, which, with no
    # wallpaper tool installed, puts up a message window of its own that
    # takes the activation (fluxbox 1.3.7). The style overlay leaves the
    # background alone.
    mkdir -p "$HOME/.fluxbox"
    echo "background: none" >"$HOME/.fluxbox/overlay"
fi

require_setup "$program" Xvfb xdotool dbus-run-session "${manager_command[0]}"

[[ "$screen" =~ ^[0-9]+x[0-9]+(,[0-9]+x[0-9]+)?$ ]] ||
    fail "screen '$screen' is not WIDTHxHEIGHT or LEFT_WIDTHxHEIGHT,RIGHT_WIDTHxHEIGHT"
[[ "$dpi" =~ ^[0-9]+$ ]] || fail "dpi '$dpi' is not a number"
monitors=""
if [[ "$screen" == *,* ]]; then
    left=${screen%,*} right=${screen#*,}
    left_width=${left%x*} left_height=${left#*x}
    right_width=${right%x*} right_height=${right#*x}
    start_display "$((left_width + right_width))x$((left_height > right_height ? left_height : right_height))"
    require_setup "$program" xrandr
    # Sizes in millimetres as a 96-dpi monitor has them. The right monitor
    # first: giving the screen's own output to the left one takes the
    # whole-screen monitor away.
    mm() { echo $(($1 * 254 / 960)); }
    xrandr --setmonitor RIGHT "$right_width/$(mm "$right_width")x$right_height/$(mm "$right_height")+$left_width+0" none
    xrandr --setmonitor LEFT "$left_width/$(mm "$left_width")x$left_height/$(mm "$left_height")+0+0" screen
    monitors="0,0,$left_width,$left_height;$left_width,0,$right_width,$right_height"
else
    start_display "$screen"
fi
# The window manager, the program and the player share one session bus, as
# on a desktop. The player waits for the window manager before it starts the
# program.
run_player 300 "$prelude" "$python" "$here/wm_desktop.py" "$program" "$manager" \
    "$work" "$dpi" "$monitors"
