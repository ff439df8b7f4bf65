#!/usr/bin/env bash
# Checks that a run in a fresh root reaches none of the machine's mounts, on
# a machine whose / is a shared mount, as systemd makes it on every desktop.
# In an outer mount namespace of its own whose / is made shared so, it runs a
# command in the given root twice, once to its end and once killed outright
# midway, and compares that namespace's mount table before and after: a bind
# that joined the outer mounts' peer group, or an unmount that reached them,
# shows as a difference.
#
# Usage: bash .ci/check-root-isolation.sh RELEASE DIR
#   DIR holds a root that .ci/fresh-root.sh made (or makes now).
set -euo pipefail
cd "$(dirname "$0")/.."
release=$1 dir=$(realpath -m "$2")

exec unshare --mount --propagation private --fork --pid --kill-child -- bash -s "$release" "$dir" <<'EOF'
set -euo pipefail
release=$1 dir=$2
mount --make-rshared /
table() { findmnt -rn -o TARGET,SOURCE,FSTYPE,PROPAGATION | sort; }
before=$(table)
echo "outer mount table: $(wc -l <<<"$before") mounts, / $(findmnt -rn -o PROPAGATION /)"
unchanged() {
    local after
    after=$(table)
    [ "$before" = "$after" ] && return 0
    echo "$1 changed the outer mount table:" >&2
    diff <(echo "$before") <(echo "$after") >&2 || true
    return 1
}

# A run to its end.
bash .ci/fresh-root.sh "$release" "$dir" true
unchanged "a run to its end"

# A run killed outright once it is inside the root.
rm -f "$dir/tmp/inside"
bash .ci/fresh-root.sh "$release" "$dir" bash -c 'touch /tmp/inside; exec sleep 600' &
run=$!
for _ in $(seq 600); do
    [ -e "$dir/tmp/inside" ] && break
    sleep 0.1
done
[ -e "$dir/tmp/inside" ] || { echo "the run never reached the root" >&2; exit 1; }
kill -KILL "$run"
wait "$run" 2>/dev/null || true
# Its namespace goes with its last process: nothing may be left in the root.
in_root() {
    local p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$dir" ] && return 0
    done
    return 1
}
for _ in $(seq 100); do
    in_root || break
    sleep 0.1
done
if in_root; then
    echo "the killed run left processes behind in the root" >&2
    exit 1
fi

unchanged "a run killed outright"
echo "outer mount table unchanged after a run to its end and a run killed outright"
EOF
