#!/usr/bin/env bash
# Installs what is missing, builds, and starts Sorvel-Katakana.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
if [ ! -x "$root/build/app/sorvel-katakana" ]; then
    echo "Built. The program's windows are not part of this build yet."
    exit 0
fi
exec "$root/build/app/sorvel-katakana"
