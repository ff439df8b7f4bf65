#!/usr/bin/env bash
# Redraws every picture with sorvel-artgen into a scratch folder and compares
# it, byte for byte, with the pictures committed in the tree: a generator
# change that would draw different pictures fails here until they are
# regenerated and committed with it.
#
# The comparison is exact, with no tolerance, because the drawing does not
# depend on the processor: the generator draws with Qt's integer raster code
# and does its own arithmetic wherever Qt would use an approximate
# floating-point instruction (leaving premultiplied alpha). To keep it so, the
# generator also runs twice under qemu-x86_64, as processors unlike this one:
# a Core 2 (no SSE4.1 or AVX, so Qt takes its plain code paths) and a Haswell
# (Qt's AVX2 paths, where qemu computes the approximate-reciprocal instructions
# exactly, as no real processor does). Each
# must draw the same bytes as the native run; anything that drifts from one
# machine to another fails here, on whatever machine this runs.
# Usage: bash scripts/check-pictures.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"

if ! command -v qemu-x86_64 >/dev/null; then
    echo "check-pictures.sh: qemu-x86_64 is missing: bash scripts/setup.sh test" >&2
    exit 1
fi

cmake --build "$build" --target sorvel-artgen --parallel "$(nproc)" >/dev/null
artgen="$build/assets/generator/sorvel-artgen"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$artgen" "$work/native" >/dev/null

status=0
for folder in assets/glyphs assets/artwork assets/icons; do
    # Lists pictures that differ, and pictures only one side has.
    diff -r --brief "$root/$folder" "$work/native/$folder" || status=1
done
cmp "$root/docs/glyphs.png" "$work/native/docs/glyphs.png" || status=1
if [ $status -ne 0 ]; then
    echo "The committed pictures differ from what the generator draws." >&2
    echo "Redraw them (cmake --build build --target regenerate-assets) and commit them." >&2
    exit 1
fi

for cpu in core2duo Haswell; do
    if ! QT_QPA_PLATFORM=offscreen qemu-x86_64 -cpu "$cpu" "$artgen" "$work/$cpu" \
        >"$work/$cpu.log" 2>&1; then
        cat "$work/$cpu.log" >&2
        echo "sorvel-artgen failed under qemu-x86_64 -cpu $cpu" >&2
        exit 1
    fi
    if ! diff -r --brief "$work/native" "$work/$cpu"; then
        echo "On an emulated $cpu the generator draws other pictures than here:" >&2
        echo "some drawing depends on the processor." >&2
        exit 1
    fi
done
echo "every picture matches what the generator draws, here and on an emulated Core 2 and Haswell"
