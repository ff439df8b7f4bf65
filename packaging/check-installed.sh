#!/usr/bin/env bash
# Installs the .deb with apt-get as a user would, starts the installed
# program in an X server of its own, waits for its start window, checks that
# everything the running program has loaded comes from a package that the
# .deb's Depends pull in, and removes the package again. Run as root.
# Usage: bash packaging/check-installed.sh PACKAGE.deb
set -euo pipefail
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 PACKAGE.deb" >&2
    exit 2
fi
deb=$(realpath "$1")
package=$(dpkg-deb --field "$deb" Package)
title="SORVEL-K v1.1"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing; run scripts/setup.sh test"
done

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
    local status=$?
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    if [ $status -ne 0 ] && [ -s "$work/program.log" ]; then
        echo "--- the program's output:" >&2
        cat "$work/program.log" >&2
    fi
    rm -rf "$work"
    if dpkg-query -W "$package" >/dev/null 2>&1; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "$package" >/dev/null
    fi
}
trap cleanup EXIT

echo "--- apt-get install $(basename "$deb")"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb"
program=$(command -v sorvel-katakana) || fail "sorvel-katakana is not on the PATH once installed"
[ "$program" = /usr/bin/sorvel-katakana ] || fail "sorvel-katakana runs from $program, not /usr/bin"

Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
display=":$(head -n1 "$work/display")"

# A desktop user's environment, not the build's: no Qt settings.
env -i PATH=/usr/bin:/bin HOME="$work" DISPLAY="$display" XDG_RUNTIME_DIR="$work" \
    sorvel-katakana >"$work/program.log" 2>&1 &
program_pid=$!

window=""
for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended before showing its start window"
    window=$(DISPLAY="$display" xdotool search --onlyvisible --pid "$program_pid" \
        --name "^${title}\$" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "no visible '$title' window within 10 s"
echo "the installed program shows its start window '$title'"

# dpkg-shlibdeps sees only the libraries the binary links; Qt loads its
# platform plugin and the fonts at run time. Every package-owned file the
# running program has mapped must come from the package's own dependencies,
# so a machine with nothing but those installed can run it.
sleep 1
# apt-get installs Recommends too, unless told not to: they count, one level.
mapfile -t recommends < <(dpkg-deb --field "$deb" Recommends | tr -d ' ' | tr ',' '\n' |
    sed 's/(.*//' | grep .)
closure=$(apt-cache depends --recurse --installed --no-recommends --no-suggests \
    --no-conflicts --no-breaks --no-replaces --no-enhances "$package" "${recommends[@]}" |
    awk '/^[a-z0-9]/ { sub(/:.*/, ""); print }' | sort -u)
missing=()
for file in $(awk '$6 ~ /^\/usr\// { print $6 }' "/proc/$program_pid/maps" | sort -u); do
    # With /usr merged, dpkg may know a library by its path under /lib.
    owner=$(dpkg -S "$file" 2>/dev/null || dpkg -S "${file#/usr}" 2>/dev/null || true)
    owner=$(head -n1 <<<"$owner" | cut -d: -f1)
    [ -n "$owner" ] || continue
    grep -qx "$owner" <<<"$closure" || missing+=("$owner ($file)")
done
if [ ${#missing[@]} -gt 0 ]; then
    printf '  %s\n' "${missing[@]}" >&2
    fail "the running program uses packages its Depends do not pull in"
fi
echo "every file the program has loaded comes from its dependencies"
