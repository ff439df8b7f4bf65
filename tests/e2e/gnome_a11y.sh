#!/usr/bin/env bash
# Starts the real program as a GNOME session would (XDG_CURRENT_DESKTOP=GNOME,
# so Qt loads its GTK platform theme) and checks what a screen reader finds:
# exactly one application for the program's process, holding the start
# window. Usage: gnome_a11y.sh PROGRAM
#
# Sets up the display and a desktop session bus with the screen-reader bus on
# it, then hands over to gnome_a11y.py. Whatever happens, the X server and the
# program are gone when this script ends.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 PROGRAM" >&2
    exit 2
fi
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"

require_setup "$program" Xvfb dbus-run-session
# Without Qt's GTK theme the program is not run as under GNOME at all, and
# the test would pass whatever the program does.
gtk_theme=$(find /usr/lib -path '*/qt6/plugins/platformthemes/libqgtk3.so' -print -quit)
[ -n "$gtk_theme" ] || fail "Qt's GTK platform theme is missing; run scripts/setup.sh"
python=$(find_python)

start_display 1366x768
run_player 40 "" "$python" "$here/gnome_a11y.py" "$program" "$work"
