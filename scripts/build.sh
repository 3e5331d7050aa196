#!/usr/bin/env bash
# Configures and builds the tree with a configure preset of CMakePresets.json (default dev).
# Usage: scripts/build.sh [--preset NAME] [build-dir] [extra cmake args...]
#   scripts/build.sh                          # preset dev into its folder, build/
#   scripts/build.sh --preset asan-ubsan      # into that preset's folder, build-sanitize/
#   scripts/build.sh out -DYRD_BUILD_BENCH=OFF   # preset dev into out/, one setting changed
# Environment: YRD_PRESET, the preset when --preset is not given.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: scripts/build.sh [--preset NAME] [build-dir] [extra cmake args...]"
preset=${YRD_PRESET:-dev}
if [ "${1:-}" = --preset ]; then
  preset=${2:?$usage}
  shift 2
fi
build=
if [ $# -gt 0 ] && [[ $1 != -* ]]; then
  build=$1
  shift
fi

if [ -n "$build" ]; then
  cmake -S "$root" --preset "$preset" -B "$build" "$@" >/dev/null
  cmake --build "$build"
else
  cmake -S "$root" --preset "$preset" "$@" >/dev/null
  (cd "$root" && cmake --build --preset "$preset")
fi
