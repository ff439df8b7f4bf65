#!/usr/bin/env bash
# Starts the program under Xvfb with a window manager (openbox), as on a
# desktop with the commonest monitor, 1920 x 1080, walks it through every
# window from the keyboard and mouse, and saves a screenshot of each, with its
# frame, in docs/screenshots/ or the folder given.
# Usage: scripts/screenshots.sh [PROGRAM [FOLDER]]
#   (default: build/app/sorvel-katakana, docs/screenshots)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/app/sorvel-katakana}"
out="${2:-$root/docs/screenshots}"
mkdir -p "$out"

for tool in Xvfb openbox xdotool xprop xwininfo import; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup.sh" >&2; exit 1; }
done

exec 3< <(Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -u 3 display_number
export DISPLAY=":$display_number"
unset WAYLAND_DISPLAY
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
program_pid=""
trap 'kill $program_pid $wm_pid $xvfb_pid 2>/dev/null || true' EXIT
# The window manager is ready once it announces itself on the root window.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
"$program" >/dev/null 2>&1 &
program_pid=$!

title="SORVEL-K v1.1"
# The id of the visible window with the given title and width (each window
# of the program has a width of its own).
window() {
    local name="$1" width="$2" id
    for _ in $(seq 100); do
        for id in $(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null); do
            if [ "$(xdotool getwindowgeometry "$id" | awk -Fx '/Geometry/ {print $1}' | awk '{print $2}')" = "$width" ]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    echo "no visible '$name' window $width wide" >&2
    return 1
}
# -frame takes the window manager's frame around the window too.
shot() { sleep 0.4; import -frame -window "$1" "$out/$2.png"; echo "saved $out/$2.png"; }
# The client area's top-left corner on the screen (xdotool counts a framed
# window's offset twice).
corner() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
                            END {print "X=" x; print "Y=" y}'
}
keys() { xdotool key --delay 60 "$@"; sleep 0.2; }

start=$(window "$title" 523)
shot "$start" start

keys Tab space Tab                              # Easy, then the name box
xdotool type --delay 60 "Aiko"
keys shift+Tab shift+Tab Return                 # back to Start
quiz=$(window "$title" 528)
xdotool type --delay 60 "ka"
keys Return
shot "$quiz" quiz
keys Return
for answer in a shi tsu ne mo ri n e wo; do
    xdotool type --delay 40 "$answer"
    keys Return Return
done
results=$(window "$title" 520)
shot "$results" results
keys Return                                     # Close, back to start
window "$title" 523 >/dev/null

keys alt Right Down Return                      # Help > About
about=$(window "About..." 224)
shot "$about" about
eval "$(corner "$about")"
xdotool mousemove $((X + 140)) $((Y + 182)) click 1   # "Click here to close."
sleep 0.3

keys alt Right Down Down Return                 # Help > Help!
help=$(window "$title" 849)
shot "$help" help
keys Return                                     # Close
sleep 0.3
