#!/usr/bin/env bash
# Plays a short quiz from the keyboard and checks what a screen reader is
# told at each step: the focused control's name and description through
# AT-SPI, and with --orca also what Orca, the GNOME screen reader, says.
# Usage: SORVEL_VERSION=VERSION screen_reader.sh [--orca] PROGRAM GLYPH_FOLDER
#
# Sets up the display and a desktop session bus with the screen-reader bus on
# it, then hands over to screen_reader.py. Whatever happens, the X server, the
# program and Orca are gone when this script ends.
set -euo pipefail

orca=()
if [ "${1:-}" = --orca ]; then
    orca=(--orca)
    shift
fi
if [ $# -ne 2 ]; then
    echo "usage: $0 [--orca] PROGRAM GLYPH_FOLDER" >&2
    exit 2
fi
program=$(realpath "$1")
glyphs=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"

tools=(Xvfb xdotool import dbus-run-session)
if [ ${#orca[@]} -gt 0 ]; then
    tools+=(orca)
    session_logs+=(orca-launch)
fi
require_setup "$program" "${tools[@]}"
python=$(find_python Xlib)

start_display 1366x768
run_player 150 "" "$python" "$here/screen_reader.py" "${orca[@]}" "$program" "$glyphs" "$work"
