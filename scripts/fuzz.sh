#!/usr/bin/env bash
# Builds the libFuzzer targets (preset fuzz: clang, ASan + UBSan) and runs each on its seed
# corpus for a bounded time. Any finding fails the run; the input that caused it is kept under
# <build>/fuzz-artifacts/.
#
# Usage: scripts/fuzz.sh [seconds-per-target] [extra libFuzzer flags...]
#   scripts/fuzz.sh                    # about 30 s per target
#   scripts/fuzz.sh 0 -runs=10000000   # the long run: ten million inputs per target
#   scripts/fuzz.sh 600 -jobs=4 -workers=4   # ten minutes per target on four processes
# Environment: YRD_FUZZ_BUILD (build folder, default build-fuzz), YRD_FUZZ_TARGETS
# (space-separated target names, default all).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
shift || true
build=${YRD_FUZZ_BUILD:-$root/build-fuzz}

"$root/scripts/setup.sh"
mkdir -p "$build"
cmake -S "$root" --preset fuzz -B "$build" >"$build/fuzz-configure.log" 2>&1 ||
  { cat "$build/fuzz-configure.log"; exit 1; }
cmake --build "$build" --target yrd_fuzz >"$build/fuzz-build.log" 2>&1 ||
  { tail -50 "$build/fuzz-build.log"; exit 1; }

targets=${YRD_FUZZ_TARGETS:-$(cd "$root/tests/fuzz/corpus" && ls)}
# GDAL's and PROJ's process-wide caches are reachable at exit; the suppressions cover the rest.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The targets write their scratch files (catalogues, tables) under TMPDIR; memory-backed
# storage keeps the catalogue saves' fsync from setting the pace.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

failed=0
summary=()
for target in $targets; do
  exe="$build/bin/fuzz_$target"
  [ -x "$exe" ] || { echo "fuzz: no executable for $target" >&2; failed=1; continue; }
  work="$build/fuzz-corpus/$target"
  artifacts="$build/fuzz-artifacts"
  scratch="$build/fuzz-scratch/$target"
  rm -f "$scratch"/fuzz-*.log
  mkdir -p "$work" "$artifacts" "$scratch"
  log="$build/fuzz-$target.log"
  limit=()
  [ "$seconds" != 0 ] && limit=(-max_total_time="$seconds")
  # The scratch folder is the working directory, so that text the importers might take for
  # a relative file name finds nothing of the tree's. The time limit per input leaves room for
  # PROJ's operation searches, which take over a second for some valid definitions (a WGS 84
  # datum code without a system code, say) and many times that under the sanitizers.
  started=$(date +%s.%N)
  if (cd "$scratch" && "$exe" "$work" "$root/tests/fuzz/corpus/$target" \
        "${limit[@]}" -timeout=120 -rss_limit_mb=3072 -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$target-" "$@") >"$log" 2>&1; then
    status=ok
  else
    status=FAILED
    failed=1
    tail -60 "$log"
  fi
  elapsed=$(echo "$(date +%s.%N) $started" | awk '{ printf "%.1f", $1 - $2 }')
  # With -jobs, each job logs to fuzz-<n>.log in its working directory, and the main log
  # repeats each job's log when the job ends: the jobs' logs alone are counted then.
  job_logs=("$scratch"/fuzz-*.log)
  if [ -e "${job_logs[0]}" ]; then counted=("${job_logs[@]}"); else counted=("$log"); fi
  runs=$(awk '/stat::number_of_executed_units/ {s += $2} END {print s + 0}' "${counted[@]}")
  rate=$(echo "$runs $elapsed" | awk '{ printf "%.0f", ($2 > 0 ? $1 / $2 : 0) }')
  summary+=("$target: $status, $runs inputs in ${elapsed}s, $rate inputs/s")
done

printf 'fuzz: %s\n' "${summary[@]}"
passed=$(printf '%s\n' "${summary[@]}" | grep -c ': ok,' || true)
echo "fuzz: $passed passed, $((${#summary[@]} - passed)) failed"
exit $failed
