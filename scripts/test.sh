#!/usr/bin/env bash
# Sets up the machine, builds the tree with a configure preset (default dev; see
# scripts/build.sh) and runs every test.
# Usage: scripts/test.sh [--preset NAME] [build-dir] [extra cmake args...]
#   scripts/test.sh                       # preset dev in build/
#   scripts/test.sh --preset asan-ubsan   # under the sanitizers, in build-sanitize/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${YRD_PRESET:-dev}
if [ "${1:-}" = --preset ]; then
  preset=${2:?usage: scripts/test.sh [--preset NAME] [build-dir] [extra cmake args...]}
  shift 2
fi
build=
if [ $# -gt 0 ] && [[ $1 != -* ]]; then
  build=$1
  shift
fi

"$root/scripts/setup.sh"
"$root/scripts/build.sh" --preset "$preset" ${build:+"$build"} "$@"
# Without a build folder the test preset of the same name finds the preset's folder.
if [ -n "$build" ]; then
  tests=(--test-dir "$(cd "$build" && pwd)")
else
  tests=(--preset "$preset")
fi
cd "$root"
ctest "${tests[@]}" --output-on-failure -j "$(nproc)" --timeout 900
