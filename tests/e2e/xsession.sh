# The X session both end-to-end players run in, sourced by play_quiz.sh and
# wm_desktop.sh: an X server of its own, a desktop session bus with the
# screen-reader bus on it, and a cleanup that leaves nothing running, however
# the script ends. The player writes the program's process id to
# $work/app.pid and its output to $work/app.log, and removes app.pid once it
# has waited for the program; other logs in $work named in session_logs are
# shown too when the run fails.
# packaging/check-installed.sh runs the installed program in it as well.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Fails unless the program is there and every tool named is installed (on
# the PATH, or at the path given): require_setup PROGRAM TOOL...
require_setup() {
    local program=$1 tool
    shift
    for tool in "$@"; do
        command -v "$tool" >/dev/null || [ -e "$tool" ] || fail "$tool is missing; run scripts/setup.sh"
    done
    [ -x "$program" ] || fail "no program at $program"
}

# The Python that has Debian's screen-reader bindings (they live with the
# system's own Python) and any other modules named: find_python [MODULE...]
find_python() {
    local imports="gi" candidate
    for module in "$@"; do
        imports+=", $module"
    done
    for candidate in python3 /usr/bin/python3; do
        if "$candidate" -c "import $imports; gi.require_version('Atspi', '2.0')" 2>/dev/null; then
            echo "$candidate"
            return 0
        fi
    done
    fail "no Python with the AT-SPI bindings${1:+ and $*}; run scripts/setup.sh"
}

# The players import one another; Python leaves no compiled copies of them
# in the source tree.
export PYTHONDONTWRITEBYTECODE=1

work=$(mktemp -d)
chmod 700 "$work"
# What the program keeps for the player between starts (the choice of faces,
# on a desktop with many) goes to a throw-away cache folder.
export XDG_CACHE_HOME="$work/cache"
xvfb_pid=""
player_pid=""
session_logs=(app)

session_cleanup() {
    local status=$?
    if [ -n "$player_pid" ]; then
        kill "$player_pid" 2>/dev/null || true
    fi
    # A program the player never waited for (it was stopped first) is still
    # running; once waited for, its number may be another process's.
    if [ $status -ne 0 ] && [ -s "$work/app.pid" ]; then
        kill -9 "$(cat "$work/app.pid")" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    if [ $status -ne 0 ]; then
        for log in "${session_logs[@]}"; do
            if [ -s "$work/$log.log" ]; then
                echo "--- $log.log:" >&2
                grep -v 'XDG_RUNTIME_DIR' "$work/$log.log" >&2 || true
            fi
        done
    fi
    rm -rf "$work"
    exit $status
}
trap session_cleanup EXIT
trap 'exit 130' INT TERM

# Starts the X server on a screen of the given size (e.g. 1366x768) and
# points DISPLAY at it. Xvfb picks a free display itself and writes its number
# once it accepts clients. With a second size, the display has a second X
# screen of that size (a root window of its own), and DISPLAY names that one
# (:N.1), as a session on a display's second screen has it.
start_display() {
    local screens=(-screen 0 "$1x24") screen=""
    if [ -n "${2:-}" ]; then
        screens+=(-screen 1 "$2x24")
        screen=.1
    fi
    Xvfb -displayfd 3 "${screens[@]}" -nolisten tcp -noreset \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 200); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb gave no display within 20 s"
    export DISPLAY=":$(head -n1 "$work/display")$screen"
    unset WAYLAND_DISPLAY XAUTHORITY
}

# Runs the player inside a session bus that carries the screen-reader bus:
# run_player SECONDS PRELUDE PLAYER_COMMAND...  PRELUDE is a command started in
# the background on the bus first (a window manager), or "" for none; its
# output goes to $work/prelude.log. The player runs in the background so that a
# signal to the script is handled at once; timeout passes it on to everything
# started inside.
run_player() {
    local seconds=$1 prelude=$2
    shift 2
    PRELUDE_LOG="$work/prelude.log" timeout -k 5 "$seconds" dbus-run-session -- bash -c '
        /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
        if [ -n "$1" ]; then
            read -r -a prelude <<<"$1"
            "${prelude[@]}" >"$PRELUDE_LOG" 2>&1 &
        fi
        shift
        exec "$@"' player "$prelude" "$@" \
        2> >(grep -v -e "Failed to set fd limit" -e "Activating service" \
                     -e "Successfully activated" -e "SpiRegistry daemon" >&2) &
    player_pid=$!
    wait "$player_pid"
}
