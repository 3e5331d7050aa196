#!/usr/bin/env bash
# Runs the demonstration sequence on a built tree: yrdcc describes an EPSG system, transforms
# points between WGS 84 and UTM zone 33N, converts a point to UTM and to MGRS, and measures a
# distance. Usage: scripts/demo.sh <build-dir>
set -euo pipefail
build=${1:?build dir}
bin=$(cd "$build/bin" && pwd)
yrdcc() { "$bin/yrdcc" "$@"; }

# Shows a command as typed, then runs it.
show() {
  printf '\n$ %s\n' "$1"
  eval "$1"
}

show 'yrdcc info EPSG:32633'
show "printf '16.3725 48.2083\n13.4050 52.5200 34\n' | yrdcc transform EPSG:4326 EPSG:32633"
show 'yrdcc transform EPSG:32633 EPSG:4326 601968.429 5340362.983'
show 'yrdcc utm 16.3725 48.2083'
show 'yrdcc utm --inverse 33n 601968.429 5340362.983'
show 'yrdcc mgrs 16.3725 48.2083'
show 'yrdcc mgrs --inverse 33UXP0196840363'
show 'yrdcc distance 16.3725 48.2083 13.4050 52.5200'
