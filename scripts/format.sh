#!/usr/bin/env bash
# Lays out every C++ source of the tree by .clang-format, or with --check only reports the
# files that differ from it (exit status 1 when any does).
# Usage: scripts/format.sh [--check]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t sources < <(git ls-files '*.h' '*.cpp' | grep -v -e '^tests/data/' -e '/corpus/')
if [ "${1:-}" = --check ]; then
  clang-format --dry-run --Werror "${sources[@]}"
  echo "format: clean"
else
  clang-format -i "${sources[@]}"
fi
