#!/usr/bin/env bash
# Installs the .deb with apt-get as a user would, starts the installed
# program in an X server of its own (the end-to-end tests' session,
# tests/e2e/xsession.sh), waits for its start window, and checks what the
# running program depends on:
#   - every shared library and Qt plugin it has mapped comes from a package
#     that the .deb's Depends and Recommends pull in;
#   - each font family the windows ask for by name resolves, in fontconfig as
#     the program sees it, to a file of a font package named in Depends.
# The desktop's default font (fontconfig's sans-serif, for text in the
# application's default font) is the desktop's choice and may come from any
# package. The package is removed again however the check ends. Run as root.
# Usage: bash packaging/check-installed.sh PACKAGE.deb
set -euo pipefail
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 PACKAGE.deb" >&2
    exit 2
fi
deb=$(realpath "$1")
root="$(cd "$(dirname "$0")/.." && pwd)"
package=$(dpkg-deb --field "$deb" Package)
# The start window's caption carries the version the package was built as:
# its upstream part, without an epoch or a Debian revision.
version=$(dpkg-deb --field "$deb" Version)
version=${version#*:}
version=${version%-*}
title="SORVEL-K v$version"

# shellcheck source=tests/e2e/xsession.sh
source "$root/tests/e2e/xsession.sh"

# The X session's clean-up stops the program and the X server, shows the
# program's output if the check failed and exits with the check's status;
# the package goes first. No step may end the clean-up early, whatever state
# the check left behind: hence no errexit here.
cleanup() {
    local status=$?
    set +e
    if dpkg-query -W "$package" >/dev/null 2>&1; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "$package" >/dev/null
    fi
    # session_cleanup takes the status to exit with from $?.
    (exit "$status")
    session_cleanup
}
trap cleanup EXIT

for tool in Xvfb xdotool fc-match fc-scan; do
    command -v "$tool" >/dev/null || fail "$tool is missing; run scripts/setup.sh test package"
done

echo "--- apt-get install $(basename "$deb")"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb"
program=$(command -v sorvel-katakana) || fail "sorvel-katakana is not on the PATH once installed"
[ "$program" = /usr/bin/sorvel-katakana ] || fail "sorvel-katakana runs from $program, not /usr/bin"

start_display 1366x768
# A desktop user's environment, not the build's: no Qt settings. (env execs
# the program, so $! is the program's own process.)
as_user=(env -i PATH=/usr/bin:/bin HOME="$work" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$work")
"${as_user[@]}" sorvel-katakana >"$work/app.log" 2>&1 &
program_pid=$!
echo "$program_pid" >"$work/app.pid"

window=""
for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended before showing its start window"
    window=$(xdotool search --all --onlyvisible --pid "$program_pid" --name "^${title//./\\.}\$" 2>/dev/null |
        head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "no visible '$title' window within 10 s"
echo "the installed program shows its start window '$title'"

# dpkg-shlibdeps sees only the libraries the binary links; Qt loads its
# platform plugin and the fonts at run time. Every package-owned file the
# running program has mapped must come from the package's own dependencies,
# so a machine with nothing but those installed can run it. The program makes
# its other windows, and loads what they need, after the start window's first
# frame: the maps are read once they have stood still for a second.
mapped_files() {
    awk '$6 ~ /^\/usr\// { print $6 }' "/proc/$program_pid/maps" | sort -u
}
mapped=$(mapped_files)
still=0
for _ in $(seq 300); do
    sleep 0.1
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended while it was starting"
    now=$(mapped_files)
    if [ "$now" = "$mapped" ]; then
        still=$((still + 1))
        [ "$still" -ge 10 ] && break
    else
        mapped=$now
        still=0
    fi
done
[ "$still" -ge 10 ] || fail "the program's mapped files were still changing after 30 s"
# apt-get installs Recommends too, unless told not to: they count, one level.
mapfile -t recommends < <(dpkg-deb --field "$deb" Recommends | tr -d ' ' | tr ',' '\n' |
    sed 's/(.*//' | grep .)
closure=$(apt-cache depends --recurse --installed --no-recommends --no-suggests \
    --no-conflicts --no-breaks --no-replaces --no-enhances "$package" "${recommends[@]}" |
    awk '/^[a-z0-9]/ { sub(/:.*/, ""); print }' | sort -u)
owner() {
    # With /usr merged, dpkg may know a library by its path under /lib.
    local found
    found=$(dpkg -S "$1" 2>/dev/null || dpkg -S "${1#/usr}" 2>/dev/null || true)
    head -n1 <<<"$found" | cut -d: -f1
}
default_family=$("${as_user[@]}" fc-match -f '%{family[0]}' sans-serif)
missing=()
for file in $mapped; do
    if [[ "$file" == /usr/share/fonts/* ]] &&
        [ "$(fc-scan -f '%{family[0]}\n' "$file" | head -n1)" = "$default_family" ]; then
        continue
    fi
    package_of_file=$(owner "$file")
    [ -n "$package_of_file" ] || continue
    # An essential package is on every Debian system (Debian 13's Qt maps
    # libc-bin's C.UTF-8 locale, which nothing depends on).
    [ "$(dpkg-query -W -f='${Essential}' "$package_of_file" 2>/dev/null)" = yes ] && continue
    grep -qx "$package_of_file" <<<"$closure" || missing+=("$package_of_file ($file)")
done
if [ ${#missing[@]} -gt 0 ]; then
    printf '  %s\n' "${missing[@]}" >&2
    fail "the running program uses packages its Depends do not pull in"
fi
echo "every library and plugin the program has loaded comes from its dependencies" \
    "(the default font, $default_family, is the desktop's)"

# The families the windows name are written once each in desktop/fonts.cpp,
# the one place that chooses them, on lines marked "// family"; each is
# checked in its regular and bold weights.
mapfile -t families < <(grep -E '^const QString [A-Za-z]+ = QStringLiteral\("[^"]+"\); +// family$' \
    "$root/desktop/fonts.cpp" | sed -E 's/.*QStringLiteral\("([^"]+)"\).*/\1/' | sort -u)
[ ${#families[@]} -gt 0 ] || fail "no font family found in desktop/fonts.cpp"
depends=$(dpkg-deb --field "$deb" Depends | tr ',|' '\n\n' | sed -E 's/^ +//; s/[ (].*//' | grep .)
for family in "${families[@]}"; do
    for weight in regular bold; do
        mapfile -t match < <("${as_user[@]}" fc-match -f '%{family}\n%{file}\n' "$family:$weight")
        [[ ",${match[0]}," == *",$family,"* ]] ||
            fail "'$family' $weight resolves to '${match[0]}' (${match[1]}), not to itself"
        font_package=$(owner "${match[1]}")
        grep -qx "$font_package" <<<"$depends" ||
            fail "'$family' $weight comes from ${font_package:-no package} (${match[1]}), not from Depends"
        echo "'$family' $weight: ${match[1]} ($font_package)"
    done
done

# A clean end: the program stops when asked to.
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
rm -f "$work/app.pid"
echo "the installed program ran with what its package depends on"
