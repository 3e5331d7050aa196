#!/usr/bin/env bash
# Runs the demonstration sequence on a built tree. Usage: scripts/demo.sh <build-dir>
set -euo pipefail
build=${1:?build dir}
if [ -x "$build/bin/yrd-runtime-demo" ]; then
  "$build/bin/yrd-runtime-demo"
else
  echo "built tree at $build (no demonstration program yet)"
fi
