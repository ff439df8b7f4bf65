#!/usr/bin/env bash
# Plays one quiz of ten questions on the real program, from the keyboard, in
# an X server of its own, and checks where each window comes up and what it
# shows. Usage: SORVEL_VERSION=VERSION play_quiz.sh PROGRAM GLYPH_FOLDER
# (ctest sets SORVEL_VERSION to the project's version: the windows' title
# carries it)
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

# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"

require_setup "$program" Xvfb xdotool import dbus-run-session
python=$(find_python Xlib)

start_display 1366x768
# The player starts the program on the session bus.
run_player 120 "" "$python" "$here/play_quiz.py" "$program" "$glyphs" "$work"
