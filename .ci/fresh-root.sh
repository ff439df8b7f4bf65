#!/usr/bin/env bash
# Runs a command as root inside a fresh Debian root of the given release
# (bookworm or trixie), made with debootstrap from the Debian mirror this
# machine's own apt sources name, with a copy of this work tree at /src.
# A fresh root has only Debian's required packages, so any package the
# project's scripts use without installing it shows up here, where the
# machine's own packages would hide it.
#
# Usage: bash .ci/fresh-root.sh RELEASE DIR COMMAND...
#   DIR is made if it does not hold a root yet; an existing root is reused
#   (its /src is laid anew).
set -euo pipefail
release=$1 dir=$2
shift 2
root="$(cd "$(dirname "$0")/.." && pwd)"

mirror() {
    local uri
    # deb822 sources first (Debian 12 and later), then the one-line form.
    uri=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
    if [ -z "$uri" ]; then
        uri=$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' \
            /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true)
    fi
    [ -n "$uri" ] || { echo "fresh-root.sh: no Debian mirror in this machine's apt sources" >&2; return 1; }
    echo "$uri"
}

if ! command -v debootstrap >/dev/null; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
fi

dir=$(realpath -m "$dir")
if [ ! -x "$dir/usr/bin/apt-get" ]; then
    rm -rf --one-file-system "$dir"
    debootstrap --variant=minbase "$release" "$dir" "$(mirror)" >"$dir.debootstrap.log" 2>&1 || {
        tail -n 20 "$dir.debootstrap.log" >&2
        exit 1
    }
fi
cp /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null || true

mounts=()
unmount_all() {
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount -R "${mounts[$i]}" 2>/dev/null || umount -lR "${mounts[$i]}" 2>/dev/null || true
    done
}
trap unmount_all EXIT
bind() { # bind SOURCE TARGET [--rbind]
    mkdir -p "$2"
    mount "${3:---bind}" "$1" "$2"
    mounts+=("$2")
}
mkdir -p "$dir/proc"
mount -t proc proc "$dir/proc"
mounts+=("$dir/proc")
bind /sys "$dir/sys" --rbind
bind /dev "$dir/dev"
bind /dev/pts "$dir/dev/pts"
bind /dev/shm "$dir/dev/shm"

# The work tree as committed and as changed, without build trees.
rm -rf --one-file-system "$dir/src"
mkdir -p "$dir/src"
tar -C "$root" --exclude='./build*' --exclude='./.git' -cf - . | tar -C "$dir/src" -xf -

chroot "$dir" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    TERM="${TERM:-dumb}" CI="${CI:-}" bash -c 'cd /src && "$@"' bash "$@"
