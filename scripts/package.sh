#!/usr/bin/env bash
# Builds the Debian package as a distribution would: the build type None, as
# Debian builds CMake packages, so that the compiler gets Debian's own flags
# (dpkg-buildflags: -O2 and the hardening flags) and no build type adds its
# own; without the tests; made into a .deb by CPack and checked by lintian.
# Prints the package's path as its last line.
# Usage: bash scripts/package.sh [BUILD_FOLDER]   (default: build-deb)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-deb}"

"$root/scripts/setup.sh" build package >&2

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# A fresh configuration each time: nothing cached from another kind of build.
rm -f "$build/CMakeCache.txt" "$build/assets/generator/sorvel-artgen"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >&2
# A build without the tests must not even look for what only they use.
if grep -E '^(Qt6Test_DIR|DESKTOP_FILE_VALIDATE|APPSTREAMCLI):' "$build/CMakeCache.txt" >&2; then
    echo "a build without the tests still looks for the test tools above" >&2
    exit 1
fi
cmake --build "$build" --parallel "$(nproc)" >&2
[ ! -e "$build/assets/generator/sorvel-artgen" ] ||
    { echo "a plain build built the picture generator" >&2; exit 1; }
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB) >&2
deb=$(ls "$build"/*.deb)

echo "--- dpkg-deb --info $(basename "$deb")" >&2
dpkg-deb --info "$deb" >&2
echo "--- lintian $(basename "$deb")" >&2
# Errors fail the build; warnings and notes are printed for a reader.
lintian --fail-on error --display-info "$deb" >&2
echo "$deb"
