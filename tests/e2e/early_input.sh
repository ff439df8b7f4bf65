#!/usr/bin/env bash
# Sends input to the real program the moment its start window maps, before
# its other windows are made (early_input.py says what each case sends and
# expects). Usage: SORVEL_VERSION=VERSION early_input.sh PROGRAM CASE
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 PROGRAM CASE" >&2
    exit 2
fi
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"

require_setup "$program" Xvfb dbus-run-session
python=$(find_python Xlib)

start_display 1366x768
run_player 60 "" "$python" "$here/early_input.py" "$program" "$work" "$2"
