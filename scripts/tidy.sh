#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy; tests/ and bench/ relax a few checks) over every source in a
# build's compile_commands.json; CI runs it over its own build.
# Usage: scripts/tidy.sh [build-dir] [path-regex...]
#   scripts/tidy.sh                  # the dev build in build/, configured first when needed
#   scripts/tidy.sh build driver/    # only the sources whose path matches driver/
# Exit status 1 when clang-tidy reports anything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S "$root" --preset dev -B "$build" >/dev/null
fi
# Generated sources and headers must exist for the sources to parse.
cmake --build "$build" >/dev/null

log=$(mktemp "${TMPDIR:-/tmp}/yrd-tidy.XXXXXX")
trap 'rm -f "$log"' EXIT
run-clang-tidy -p "$build" -j "$(nproc)" -quiet "$@" >"$log" 2>&1 || true
# A source built into several targets is checked once per target: each finding counts once.
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' |
  sort -u || true)
if [ -n "$findings" ]; then
  printf '%s\n' "$findings"
  echo "tidy: $(wc -l <<<"$findings") findings" >&2
  exit 1
fi
echo "tidy: clean"
