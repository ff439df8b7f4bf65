#!/usr/bin/env bash
# Measures whether a window manager that never answers the frame question
# holds up start-up: process start to the first window mapped, RUNS runs (10
# by default) with no window manager and RUNS under the stand-in of the
# desktop test (tests/e2e/silent_wm.py, which takes the frame requests and
# answers none), alternating, each in an X server (Xvfb) of its own inside a
# D-Bus session, as a desktop runs the program. Not a test: it prints
# medians and runs.
#
# Usage: bash scripts/silent-wm-benchmark.sh PROGRAM [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ "${1:-}" = "--measure" ]; then
    # Inside the D-Bus session, with DISPLAY set: one run, its time printed.
    exec /usr/bin/python3 - "$2" <<'EOF'
import os, subprocess, sys, time
from Xlib import X, display

d = display.Display()
root = d.screen().root
root.change_attributes(event_mask=X.SubstructureNotifyMask)
d.sync()
start = time.monotonic()
program = subprocess.Popen([sys.argv[1]], env=dict(os.environ, QT_QPA_PLATFORM="xcb"),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
# The window itself maps on the root, or the stand-in's frame around it.
while d.next_event().type != X.MapNotify:
    pass
print(f"{(time.monotonic() - start) * 1000:.1f}")
program.terminate()
program.wait()
EOF
fi

program=$(realpath "$1")
runs=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

one_run() { # one_run none|silent
    Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset \
        3>"$work/display" 2>/dev/null &
    local xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    DISPLAY=":$(cat "$work/display")" dbus-run-session -- bash -c '
        if [ "$1" = silent ]; then
            /usr/bin/python3 "$2/tests/e2e/silent_wm.py" /dev/null &
            until xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; do sleep 0.05; done
        fi
        bash "$2/scripts/silent-wm-benchmark.sh" --measure "$3"' \
        run "$1" "$root" "$program" >>"$work/$1" \
        2> >(grep -v -e "Failed to set fd limit" >&2)
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
    : >"$work/display"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
one_run none >/dev/null # warms the file cache
: >"$work/none"
for _ in $(seq "$runs"); do
    one_run none
    one_run silent
done
echo "process start to the first window mapped, $runs runs each, alternating:"
for mode in none silent; do
    printf '  %-28s median %s ms   runs: %s\n' \
        "$([ $mode = none ] && echo "no window manager" || echo "a manager that never answers")" \
        "$(median <"$work/$mode")" "$(paste -sd' ' "$work/$mode")"
done
