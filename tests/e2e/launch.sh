#!/usr/bin/env bash
# The real program launched as a desktop menu launches it, under openbox
# (launch.py says what is checked). Usage: SORVEL_VERSION=VERSION launch.sh
# PROGRAM ENVIRONMENT_SPY
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 PROGRAM ENVIRONMENT_SPY" >&2
    exit 2
fi
program=$(realpath "$1")
spy=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"

require_setup "$program" Xvfb dbus-run-session openbox xdotool "$spy"
python=$(find_python Xlib)

start_display 1366x768
run_player 90 "openbox" "$python" "$here/launch.py" "$program" "$spy" "$work"
