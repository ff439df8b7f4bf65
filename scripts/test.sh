#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" run build test
"$root/scripts/build.sh" "$root/build" -DBUILD_TESTING=ON
cd "$root/build"
ctest --output-on-failure --no-tests=error "$@"
