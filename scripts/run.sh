#!/usr/bin/env bash
# Installs what running and building need, builds, and starts Sorvel-Katakana.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" run build
"$root/scripts/build.sh" "$root/build" -DBUILD_TESTING=OFF
exec "$root/build/app/sorvel-katakana"
