#!/usr/bin/env bash
# Redraws every picture with sorvel-artgen into a scratch folder and compares
# it, byte for byte, with the pictures committed in the tree: a generator
# change that would draw different pictures fails here until they are
# regenerated and committed with it.
# Usage: bash scripts/check-pictures.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"

cmake --build "$build" --target sorvel-artgen --parallel "$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/assets/generator/sorvel-artgen" "$work" >/dev/null

status=0
for folder in assets/glyphs assets/artwork assets/icons; do
    # Lists pictures that differ, and pictures only one side has.
    diff -r --brief "$root/$folder" "$work/$folder" || status=1
done
cmp "$root/docs/glyphs.png" "$work/docs/glyphs.png" || status=1

if [ $status -ne 0 ]; then
    echo "The committed pictures differ from what the generator draws." >&2
    echo "Redraw them (cmake --build build --target regenerate-assets) and commit them." >&2
    exit 1
fi
echo "every picture matches what the generator draws"
