#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that one kind of work on
# Sorvel-Katakana needs, and only those that are missing: quick when nothing
# is. Name the groups wanted; with none, every group is installed.
#
#   run       what the built program loads: Qt's X11 plugin, its fonts
#   build     a compiler, CMake, Qt Widgets, fontconfig's headers
#   test      what the tests use: Qt's private headers, X servers and window
#             managers (openbox, metacity, fluxbox, icewm, jwm, dwm), xrandr
#             for two monitors, Japanese input methods, a player at the
#             keyboard, the desktop-file checkers, the fonts the picture
#             generator draws with, and qemu to run it as other processors
#   bench     the benchmarks and the screenshots
#   package   the .deb: dpkg-shlibdeps and lintian; fontconfig's tools for the
#             check of the installed package
#   format    the formatting check (clang-format 14)
#
# Usage: bash scripts/setup.sh [GROUP...]
set -euo pipefail

run=(
    libqt6widgets6 qt6-qpa-plugins
    fonts-dejavu-core fonts-liberation fonts-liberation2
    # Liberation Sans Narrow: a package of its own from Debian 13 on, part of
    # fonts-liberation 1.07 before
    "fonts-liberation-sans-narrow|fonts-liberation(<<1:2)"
    # the about window opens the home page through the desktop's opener
    xdg-utils
)
build=(
    build-essential cmake qt6-base-dev qt6-base-dev-tools libgl-dev
    # the program reads the font configuration ahead while it starts
    libfontconfig-dev
    # and asks the X11 window manager which frame its windows will get
    libxcb1-dev pkg-config
)
test=(
    # the window tests deliver close requests as the window system does
    qt6-base-private-dev
    # the picture generator, built for its test and for the picture check,
    # draws with these
    fonts-klee fonts-kaushanscript fonts-comic-neue fonts-allerta fonts-quicksand
    fonts-dejavu-core fonts-liberation2
    # the picture check runs the generator again on emulated processors
    qemu-user
    # a real X display, a player at the keyboard, a desktop session bus
    xvfb xauth xdotool x11-utils dbus dbus-x11
    # the end-to-end player reads the windows as a screen reader does, and
    # grabs the screen with imagemagick's import
    python3-pyatspi at-spi2-core imagemagick
    # the same play under real window managers (fluxbox tells a window's
    # frame only once it is on screen; icewm and jwm keep panels); both
    # players talk to the X server itself (window frames, where the program
    # has drawn)
    openbox metacity fluxbox icewm jwm python3-xlib
    # a window manager that frames nothing, two monitors on one X screen
    # (RandR monitors, set with xrandr), and a scaled desktop (xrdb)
    dwm x11-xserver-utils
    # Qt's GTK platform theme, which Qt loads in a GNOME session: the
    # screen-reader test runs the program as there
    qt6-gtk-platformtheme
    # a real screen reader listens to the keyboard player: Orca, which
    # writes what it would say to its log when no speech server is set up
    orca
    # checks of the desktop entry and the AppStream description
    desktop-file-utils appstream
    # a Japanese input method switched on under each framework desktops
    # use: mozc through ibus, and through fcitx5 with its Qt 6 frontend;
    # the test's session runs as an unprivileged user, and ps finds what it
    # started
    ibus ibus-mozc fcitx5 fcitx5-mozc fcitx5-frontend-qt6 util-linux procps
)
bench=(
    libbenchmark-dev time imagemagick
    # the start-up benchmark watches the X server for the first window and
    # its first painted frame (the Damage extension), in a D-Bus session of
    # its own
    libxcb1-dev libxcb-damage0-dev pkg-config xvfb dbus
    # the key-latency benchmark presses keys through the X server (XTest)
    libxcb-xtest0-dev
    # the start-up benchmark's second floor: Debian's katakana drill, a GTK
    # program that looks fonts up only as it needs them (installed without
    # its recommended Japanese faces, so the machine's font set stays as it
    # is; the benchmark brings a learner's faces in a folder of its own)
    kanatest
    # the start-up timeline: a sampling profile and instruction counts
    linux-perf valgrind
    # the screenshots are taken by a player at the keyboard
    xdotool
    # start-up under a window manager that never answers the frame question:
    # the desktop test's stand-in, which talks to the X server itself
    python3-xlib x11-utils
)
package=(
    dpkg-dev lintian file
    # the installed-package check asks fontconfig where font families resolve
    fontconfig
)
format=(clang-format-14)

groups=("$@")
if [ ${#groups[@]} -eq 0 ]; then
    groups=(run build test bench package format)
fi

wanted=()
for group in "${groups[@]}"; do
    case "$group" in
        run) wanted+=("${run[@]}") ;;
        build) wanted+=("${build[@]}") ;;
        test) wanted+=("${test[@]}") ;;
        bench) wanted+=("${bench[@]}") ;;
        package) wanted+=("${package[@]}") ;;
        format) wanted+=("${format[@]}") ;;
        *)
            echo "setup.sh: no group '$group' (run, build, test, bench, package, format)" >&2
            exit 2
            ;;
    esac
done

installed() {
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = "installed" ]
}

# One alternative of an entry "a|b(<<1:2)": a package, with or without a
# version it must be below. satisfied ALTERNATIVE VERSION
satisfied() {
    local bound
    [ -n "$2" ] || return 1
    [[ "$1" == *"(<<"* ]] || return 0
    bound=${1#*(<<}
    dpkg --compare-versions "$2" lt "${bound%)}"
}

# An entry "a|b(<<1:2)" is met by an installed alternative; if none is, the
# first that this release offers is installed.
missing=() choices=()
for p in $(printf '%s\n' "${wanted[@]}" | sort -u); do
    if [[ "$p" == *"|"* ]]; then
        met=false
        for alternative in ${p//|/ }; do
            name=${alternative%%(*}
            installed "$name" &&
                satisfied "$alternative" "$(dpkg-query -W -f='${Version}' "$name")" && met=true
        done
        $met || choices+=("$p")
    elif ! installed "$p"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ] && [ ${#choices[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=(env)
elif command -v sudo >/dev/null; then
    # sudo drops DEBIAN_FRONTEND from the environment; env passes it on.
    as_root=(sudo env)
else
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Neither root nor sudo is available here. Ask an administrator to run:" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
fi
"${as_root[@]}" apt-get update -qq
for p in "${choices[@]}"; do
    chosen=""
    for alternative in ${p//|/ }; do
        name=${alternative%%(*}
        candidate=$(apt-cache policy "$name" 2>/dev/null | awk '/Candidate:/ { print $2 }')
        if [ "$candidate" != "(none)" ] && satisfied "$alternative" "$candidate"; then
            chosen=$name
            break
        fi
    done
    [ -n "$chosen" ] || { echo "setup.sh: this release offers none of $p" >&2; exit 1; }
    missing+=("$chosen")
done
echo "Installing: ${missing[*]}"
"${as_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
