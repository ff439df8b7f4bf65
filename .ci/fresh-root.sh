#!/usr/bin/env bash
# Runs a command as root inside a fresh Debian root of the given release
# (bookworm or trixie), made with mmdebstrap from the Debian archive this
# machine's own apt sources name, with a copy of this work tree at /src.
# A fresh root has only Debian's required packages, so any package the
# project's scripts use without installing it shows up here, where the
# machine's own packages would hide it.
#
# Usage: bash .ci/fresh-root.sh RELEASE DIR COMMAND...
#   DIR is made if it does not hold a root yet; an existing root is reused
#   (its /src is laid anew).
#
# The root is made, and the command run, in a mount namespace and a process
# namespace of their own. Every mount they need lives only there, is private
# to it, and goes when the namespace's last process does, even when this
# script is killed outright; nothing is ever unmounted by hand. Made outside
# such a namespace, a bind of /sys would join the machine's own mounts where
# systemd makes / a shared mount (any desktop), and unmounting it again would
# take the machine's /sys/fs/cgroup with it.
set -euo pipefail

# Making a root takes a few minutes and the project's tests in it about a
# quarter of an hour; past these, something hangs.
make_limit=900
run_limit=2400

if [ "${1:-}" != --inside ]; then
    [ $# -ge 3 ] || { echo "usage: bash .ci/fresh-root.sh RELEASE DIR COMMAND..." >&2; exit 2; }

    # The Debian archive itself among this machine's apt sources: the one
    # whose release file says Debian's own archive (not its security or
    # updates suites, nor a third party's) for this machine's release, read
    # from apt's own view of its sources. The same archive serves every
    # release.
    archive() {
        local codename
        codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
        apt-cache policy 2>/dev/null | awk -v n="$codename" '
            $1 ~ /^-?[0-9]+$/ && $2 ~ /^[a-z]+:\/\// { uri = $2; next }
            $1 == "release" {
                split($2, f, ",")
                o = l = c = s = ""
                for (i in f) {
                    split(f[i], kv, "=")
                    if (kv[1] == "o") o = kv[2]
                    if (kv[1] == "l") l = kv[2]
                    if (kv[1] == "c") c = kv[2]
                    if (kv[1] == "n") s = kv[2]
                }
                if (o == "Debian" && l == "Debian" && c == "main" && s == n && uri != "") { print uri; exit }
            }'
    }
    mirror=$(archive)
    if [ -z "$mirror" ]; then
        apt-get update -qq
        mirror=$(archive)
    fi
    if [ -z "$mirror" ]; then
        echo "fresh-root.sh: none of this machine's apt sources is the Debian archive of its own release;" \
            "a root cannot be made without one" >&2
        exit 1
    fi

    missing=()
    command -v mmdebstrap >/dev/null || missing+=(mmdebstrap)
    command -v gpg >/dev/null || missing+=(gpg) # mmdebstrap checks the archive's keys with it
    command -v unshare >/dev/null || missing+=(util-linux)
    if [ ${#missing[@]} -gt 0 ]; then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fi

    # --kill-child: if this script dies, so does the namespace's first
    # process, and with it every process and mount of the namespace.
    exec unshare --mount --propagation private --fork --pid --kill-child -- \
        bash "$0" --inside "$mirror" "$@"
fi

# From here on, inside the namespace.
mirror=$2 release=$3 dir=$4
shift 4
root="$(cd "$(dirname "$0")/.." && pwd)"

dir=$(realpath -m "$dir")
if [ ! -x "$dir/usr/bin/apt-get" ]; then
    rm -rf --one-file-system "$dir"
    log="$dir.log"
    if ! timeout --kill-after=30 "$make_limit" \
        mmdebstrap --mode=root --variant=minbase "$release" "$dir" "$mirror" >"$log" 2>&1; then
        echo "fresh-root.sh: making the $release root failed (or took over $make_limit s); its log:" >&2
        cat "$log" >&2
        rm -rf --one-file-system "$dir"
        exit 1
    fi
fi
cp /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null || true

mkdir -p "$dir/proc" "$dir/sys" "$dir/dev"
mount -t proc proc "$dir/proc"
mount --rbind /sys "$dir/sys"
mount --rbind /dev "$dir/dev"

# The work tree as committed and as changed, without build trees.
rm -rf --one-file-system "$dir/src"
mkdir -p "$dir/src"
tar -C "$root" --exclude='./build*' --exclude='./.git' -cf - . | tar -C "$dir/src" -xf -

status=0
timeout --kill-after=30 "$run_limit" \
    chroot "$dir" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    TERM="${TERM:-dumb}" CI="${CI:-}" bash -c 'cd /src && "$@"' bash "$@" || status=$?
if [ "$status" -eq 124 ]; then
    echo "fresh-root.sh: the run in the $release root took over $run_limit s and was stopped" >&2
fi
exit "$status"
