#!/usr/bin/env bash
# Installs, with apt-get, every Debian package that building, running and
# testing Sorvel-Katakana needs. Quick when nothing is missing.
set -euo pipefail

packages=(
    # build
    build-essential cmake qt6-base-dev qt6-base-dev-tools libgl-dev
    # the window tests deliver close requests as the window system does
    qt6-base-private-dev
    # the picture generator finds its font files through fontconfig, and the
    # program reads the font configuration ahead while it starts
    libfontconfig-dev
    # fonts the windows use, and the ones the artwork generator draws with
    fonts-dejavu-core fonts-liberation fonts-liberation2 fonts-klee
    fonts-kaushanscript fonts-comic-neue fonts-allerta fonts-quicksand
    # tests: a real X display, a player at the keyboard, a desktop session bus
    xvfb xauth xdotool x11-utils dbus dbus-x11
    # the end-to-end player reads the windows as a screen reader does (and
    # grabs the screen with imagemagick's import)
    python3-pyatspi at-spi2-core
    # benchmarks and screenshots
    libbenchmark-dev imagemagick time
    # the start-up benchmark watches the X server for the first window
    libxcb1-dev pkg-config
    # checks of the desktop entry and the AppStream description
    desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" != "installed" ]; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
