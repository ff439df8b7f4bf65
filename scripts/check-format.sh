#!/usr/bin/env bash
# Checks that every tracked C++ file is formatted as the committed
# .clang-format says, with clang-format 14. Lists each file that is not, with
# the lines clang-format would change, and fails.
# Usage: bash scripts/check-format.sh [FILE...]   (default: every tracked file)
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=$(command -v clang-format-14 || true)
[ -n "$clang_format" ] || { echo "clang-format-14 is missing: bash scripts/setup.sh format" >&2; exit 1; }

if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
"$clang_format" --style=file --dry-run --Werror "${files[@]}"
echo "${#files[@]} files formatted as .clang-format says"
