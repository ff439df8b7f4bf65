#!/usr/bin/env bash
# Plays the real program as a learner who has a Japanese input method
# switched on: mozc in hiragana mode, through ibus or through fcitx5. Checks
# that the name box takes Japanese, that a name still composing when the
# player clicks elsewhere is kept, and that the count and answer boxes take
# digits and romaji as typed.
# Usage: SORVEL_VERSION=VERSION input_method.sh PROGRAM PROBE GLYPH_FOLDER ibus|fcitx5
# PROBE is a bare line edit (input_method_probe): before the program, it
# shows that the input method composes at all.
#
# mozc's server exits at once when run as root, and mozc then passes every
# key through: a run as root would see plain letters and prove nothing. As
# root, the whole desktop session (bus, input method, program, player) runs
# as the unprivileged user nobody; otherwise as the user running it. Its
# home is a throw-away folder, gone with the X server when this script ends,
# and so is every process the session started.
set -euo pipefail

if [ $# -ne 4 ]; then
    echo "usage: $0 PROGRAM PROBE GLYPH_FOLDER ibus|fcitx5" >&2
    exit 2
fi
program=$(realpath "$1")
probe=$(realpath "$2")
glyphs=$(realpath "$3")
framework=$4
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"

case "$framework" in
    ibus) needed=(ibus-daemon ibus /usr/lib/ibus-mozc/ibus-engine-mozc) ;;
    fcitx5) needed=(fcitx5 dbus-send /usr/lib/x86_64-linux-gnu/fcitx5/fcitx5-mozc.so) ;;
    *) fail "no input method framework '$framework' (ibus, fcitx5)" ;;
esac
require_setup "$program" Xvfb xdotool import dbus-run-session setsid setpriv \
    /usr/lib/mozc/mozc_server "${needed[@]}"
[ -x "$probe" ] || fail "no probe at $probe"
# The Python on the session's own PATH, which another user can run.
python=$(PATH=/usr/bin:/bin find_python Xlib)

# The session's home holds everything the session reads, since the build and
# source trees may be closed to its user (under /root, say).
home=$work/home
mkdir -p "$home/bin" "$home/.config/mozc" "$home/.config/fcitx5" "$home/run"
cp "$program" "$home/bin/sorvel-katakana"
cp "$probe" "$home/bin/probe"
cp -r "$glyphs" "$home/glyphs"
cp "$here/play_quiz.py" "$here/input_method.py" "$home/bin/"
# ibus: mozc in hiragana mode from the start.
cat >"$home/.config/mozc/ibus_config.textproto" <<'CONFIG'
engines {
  name: "mozc-jp"
  longname: "Mozc"
  layout: "default"
  layout_variant: ""
  layout_option: ""
  rank: 80
}
active_on_launch: True
CONFIG
# fcitx5: mozc the input method of every window, switched on in each.
cat >"$home/.config/fcitx5/profile" <<'CONFIG'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
CONFIG
cat >"$home/.config/fcitx5/config" <<'CONFIG'
[Behavior]
ActiveByDefault=True
CONFIG
chmod 700 "$home/run"
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    session_uid=$(id -u nobody)
    chown -R nobody:nogroup "$home"
    chmod 711 "$work"
else
    as_user=()
    session_uid=$(id -u)
fi
"${as_user[@]}" test -r "$home/bin/input_method.py" ||
    fail "$home is out of the session user's reach; point TMPDIR at a folder every user may enter"
session_logs=(home/app home/probe home/"$framework")

session_pid=""
# Every process the session started, the input method's daemons and mozc's
# server included, is in the session's own process session, and its user's.
stop_session() {
    local pids
    if [ -n "$session_pid" ]; then
        pids=$(ps -e -o pid=,sid=,uid= |
            awk -v sid="$session_pid" -v uid="$session_uid" '$2 == sid && $3 == uid { print $1 }')
        if [ -n "$pids" ]; then
            # shellcheck disable=SC2086
            kill -KILL $pids 2>/dev/null || true
        fi
        wait "$session_pid" 2>/dev/null || true
    fi
}
input_method_cleanup() {
    local status=$?
    set +e
    stop_session
    # The player's story, also when it passed: what each box made of the keys.
    if [ -s "$home/session.log" ]; then
        grep -v -e 'XDG_RUNTIME_DIR' -e 'Failed to set fd limit' "$home/session.log" || true
    fi
    (exit $status) # session_cleanup reads the script's status from $?
    session_cleanup
}
trap input_method_cleanup EXIT

start_display 1366x768

# The session: a desktop bus with the screen-reader bus on it, the input
# method, then the player. Started by setsid, so that its process session
# is numbered by the process started here.
setsid "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$home" \
    XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
    XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run" LANG=C.UTF-8 \
    DISPLAY="$DISPLAY" SORVEL_VERSION="$SORVEL_VERSION" FRAMEWORK="$framework" \
    PYTHON="$python" PYTHONDONTWRITEBYTECODE=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
    TSAN_OPTIONS="${TSAN_OPTIONS:-}" \
    timeout -k 5 120 dbus-run-session -- bash -c '
        set -eu
        cd "$HOME"
        /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
        ready() {
            for _ in $(seq 200); do
                "$@" >/dev/null 2>&1 && return 0
                sleep 0.1
            done
            echo "FAIL: $FRAMEWORK not ready within 20 s ($*)" >&2
            return 1
        }
        case "$FRAMEWORK" in
            ibus)
                export QT_IM_MODULE=ibus XMODIFIERS=@im=ibus
                ibus-daemon --xim --panel=disable >ibus.log 2>&1 &
                # Setting the engine exits with 1 even when it is set.
                mozc_set() {
                    ibus engine mozc-jp || true
                    [ "$(ibus engine)" = mozc-jp ]
                }
                ready mozc_set
                ;;
            fcitx5)
                export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx
                fcitx5 --replace --disable=wayland >fcitx5.log 2>&1 &
                # Asked without fcitx5-remote, whose call would start a
                # second fcitx5 through the bus.
                on_bus() {
                    dbus-send --session --print-reply --dest=org.freedesktop.DBus \
                        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
                        string:org.fcitx.Fcitx5 | grep -q "boolean true"
                }
                ready on_bus
                ;;
        esac
        exec "$PYTHON" bin/input_method.py bin/sorvel-katakana bin/probe glyphs "$HOME"
    ' >"$home/session.log" 2>&1 &
session_pid=$!
wait "$session_pid"
