#!/usr/bin/env bash
# Sharing under load: several yrdcc processes and threaded worker processes at once against
# one resource folder, adding and removing catalogue entries, saving user-defined projected
# systems, transforming and reading the EPSG tables, some of them killed (SIGKILL) at random
# moments. At the end every success a process reported must be in the files, every user code
# in pcs.csv must be unique, the files must still parse, and no temporary file may be left.
#
# Usage: scripts/stress.sh [--seconds N] [--seed N] [--build DIR]
#   --seconds N   how long the load runs (default 60); the checks take a few seconds more
#   --seed N      seeds the choices and kill times of every worker (default 1)
#   --build DIR   the build tree with bin/yrdcc and bin/stress_catalogue_worker (default build)
# Exit status 0 when every check holds, 1 otherwise (the folder is then kept for a look).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=60
seed=1
build=$root/build
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: scripts/stress.sh [--seconds N] [--seed N] [--build DIR]" >&2; exit 2 ;;
  esac
done

yrdcc=$build/bin/yrdcc
worker=$build/bin/stress_catalogue_worker
for tool in "$yrdcc" "$worker"; do
  [ -x "$tool" ] || { echo "stress: $tool is missing; build the tree first (scripts/build.sh)" >&2; exit 2; }
done

home=$(mktemp -d "${TMPDIR:-/tmp}/yrd-stress-XXXXXX")
mkdir -p "$home/Config" "$home/Resource" "$home/logs" "$home/errors"
echo "<YRDConfiguration/>" >"$home/Config/YRDConfiguration.xml"
cp "$build"/Resource/*.csv "$home/Resource/"
resource=$home/Resource
logs=$home/logs
errors=$home/errors
export YRD_HOME=$home

# Longest run of one command, so that nothing hangs the script.
command_limit=30
deadline=$((SECONDS + seconds))
kill_status=137

# Runs a command, killed after a random fraction of a second one time in four.
maybe_killed() {
  if ((RANDOM % 4 == 0)); then
    timeout -s KILL "0.$((RANDOM % 40 + 1))" "$@"
  else
    timeout -s KILL "$command_limit" "$@"
  fi
}

# A status other than success or a kill is a failure the log keeps.
check_status() {
  local status=$1 what=$2 log=$3
  if [ "$status" -ne 0 ] && [ "$status" -ne "$kill_status" ]; then
    echo "failed $what: status $status" >>"$log"
  fi
}

catalogue_worker() {
  local id=$1 log=$logs/catalogue-$1 err=$errors/catalogue-$1 n=0 status added=()
  RANDOM=$((seed * 100 + id))
  while ((SECONDS < deadline)); do
    local name="s$id-$n"
    n=$((n + 1))
    status=0
    maybe_killed "$yrdcc" catalogue add GCS --code 4326 "$name" >/dev/null 2>>"$err" || status=$?
    check_status "$status" "catalogue add $name" "$log"
    if [ "$status" -eq 0 ]; then
      echo "add $name" >>"$log"
      added+=("$name")
    fi
    if ((RANDOM % 3 == 0 && ${#added[@]} > 0)); then
      local victim=${added[0]}
      added=("${added[@]:1}")
      echo "try-del $victim" >>"$log"
      status=0
      maybe_killed "$yrdcc" catalogue remove GCS "$victim" >/dev/null 2>>"$err" || status=$?
      check_status "$status" "catalogue remove $victim" "$log"
      if [ "$status" -eq 0 ]; then echo "del $victim" >>"$log"; fi
    fi
  done
}

pcs_worker() {
  local id=$1 log=$logs/pcs-$1 err=$errors/pcs-$1 n=0 status out
  RANDOM=$((seed * 100 + 10 + id))
  while ((SECONDS < deadline)); do
    local name="p$id-$n"
    n=$((n + 1))
    status=0
    out=$(maybe_killed "$yrdcc" save-pcs "$name" --unit 9001 --geogcs 4326 --method 9807 \
      --params 0,15,0.9996,500000,0 2>>"$err") || status=$?
    check_status "$status" "save-pcs $name" "$log"
    if [ "$status" -eq 0 ]; then echo "pcs $out $name" >>"$log"; fi
  done
}

reader_worker() {
  local id=$1 log=$logs/reader-$1 err=$errors/reader-$1 status out
  RANDOM=$((seed * 100 + 20 + id))
  while ((SECONDS < deadline)); do
    status=0
    out=$(printf '15 45\n16 46\n' | maybe_killed "$yrdcc" transform EPSG:4326 EPSG:32633 2>>"$err") || status=$?
    check_status "$status" "transform" "$log"
    if [ "$status" -eq 0 ] && [ "$(echo "$out" | head -1)" != $'500000.000\t4982950.400' ]; then
      echo "failed transform: wrong result '$out'" >>"$log"
    fi
    status=0
    maybe_killed "$yrdcc" epsg 32633 >/dev/null 2>>"$err" || status=$?
    check_status "$status" "epsg 32633" "$log"
    status=0
    maybe_killed "$yrdcc" catalogue show >/dev/null 2>>"$err" || status=$?
    check_status "$status" "catalogue show" "$log"
  done
}

thread_worker() {
  local id=$1 log=$logs/threads-$1 err=$errors/threads-$1 run=0 status limit
  RANDOM=$((seed * 100 + 30 + id))
  while ((SECONDS < deadline)); do
    run=$((run + 1))
    # Half the runs are killed part-way.
    if ((RANDOM % 2 == 0)); then limit="0.$((RANDOM % 90 + 10))"; else limit=$command_limit; fi
    status=0
    timeout -s KILL "$limit" "$worker" "$resource" 4 1 "$((seed * 1000000 + id * 100000 + run))" \
      >>"$log" 2>>"$err" || status=$?
    check_status "$status" "worker run $run" "$log"
  done
}

echo "stress: ${seconds}s, seed $seed, in $home"
pids=()
# The workers' own shells report the kills; those reports go to the errors folder.
for i in 1 2 3; do catalogue_worker "$i" 2>>"$errors/shell" & pids+=($!); done
for i in 1 2; do pcs_worker "$i" 2>>"$errors/shell" & pids+=($!); done
reader_worker 1 2>>"$errors/shell" & pids+=($!)
for i in 1 2; do thread_worker "$i" 2>>"$errors/shell" & pids+=($!); done
for pid in "${pids[@]}"; do wait "$pid"; done

# ---- Checks --------------------------------------------------------------------------
problems=$home/problems
: >"$problems"
problem() { echo "$*" >>"$problems"; }
cat "$logs"/* 2>/dev/null | grep '^failed ' >>"$problems" || true
catalogue=$resource/CoordSystems.ini

# A last save after every process has ended removes what killed saves left behind.
"$yrdcc" catalogue add GCS --code 4326 final >/dev/null || problem "the final catalogue add failed"
for debris in "$resource"/CoordSystems.ini.new-*; do
  [ -e "$debris" ] && problem "temporary file left: $debris"
done

"$yrdcc" catalogue show >/dev/null || problem "the catalogue does not load"

# Catalogue entries: every reported addition is there once unless a removal was tried;
# every reported removal is gone.
entries=$home/entries
grep -a -E '^(4326|32633),' "$catalogue" | sort >"$entries" || true
count_entry() { grep -c -x -F "$1" "$entries" || true; }
adds=0 dels=0
while read -r verb name; do
  case $verb in
    add)
      adds=$((adds + 1))
      if ! grep -q -x -F "try-del $name" "$logs"/catalogue-*; then
        [ "$(count_entry "4326,$name,")" -eq 1 ] || problem "reported addition $name is not in the catalogue once"
      fi ;;
    del)
      dels=$((dels + 1))
      [ "$(count_entry "4326,$name,")" -eq 0 ] || problem "reported removal $name is still in the catalogue" ;;
  esac
done < <(cat "$logs"/catalogue-[0-9]* 2>/dev/null | grep -E '^(add|del) ' || true)
thread_adds=0
while read -r _ name; do
  thread_adds=$((thread_adds + 1))
  [ "$(count_entry "32633,$name,")" -eq 1 ] || problem "reported thread addition $name is not in the catalogue once"
done < <(cat "$logs"/threads-[0-9]* 2>/dev/null | grep -a '^catalogue ' || true)

# User systems: every reported code is one row with its name, no code twice, every user row
# has the same number of fields, and the table still answers.
table=$resource/pcs.csv
codes=$home/codes
awk -F, 'NR > 1 && $1 >= 60000 { print $1 }' "$table" | sort >"$codes"
# The first few of a list come from awk, which reads to the end: with pipefail, head would end
# the pipe early and the writer's SIGPIPE would end the script (status 141).
first() { awk -v n="$1" 'NR <= n'; }
duplicates=$(uniq -d "$codes" | first 5 | tr '\n' ' ')
[ -z "$duplicates" ] || problem "codes in pcs.csv more than once: $duplicates"
fields=$(awk -F, 'NR > 1 && $1 >= 60000 { print NF }' "$table" | sort -u | wc -l)
[ "$fields" -le 1 ] || problem "user rows of pcs.csv differ in their number of fields"
systems=0
while read -r _ code name; do
  systems=$((systems + 1))
  rows=$(grep -c -a "^$code,$name," "$table" || true)
  [ "$rows" -eq 1 ] || problem "reported system $name ($code) is in pcs.csv $rows times"
done < <(cat "$logs"/pcs-[0-9]* "$logs"/threads-[0-9]* 2>/dev/null | grep -a '^pcs ' || true)
reported_twice=$(cat "$logs"/pcs-[0-9]* "$logs"/threads-[0-9]* 2>/dev/null | grep -a '^pcs ' |
  awk '{ print $2 }' | sort | uniq -d | first 5 | tr '\n' ' ')
[ -z "$reported_twice" ] || problem "codes reported to two processes: $reported_twice"
last=$(tail -1 "$codes" 2>/dev/null || true)
if [ -n "$last" ]; then
  "$yrdcc" epsg "$last" >/dev/null || problem "EPSG:$last of pcs.csv does not read"
  "$yrdcc" info "EPSG:$last" >/dev/null || problem "EPSG:$last of pcs.csv does not import"
fi
"$yrdcc" epsg 32633 >/dev/null || problem "pcs.csv no longer reads"

echo "stress: $adds additions and $dels removals by processes, $thread_adds by threads," \
  "$systems user systems saved"
if [ -s "$problems" ]; then
  echo "stress: FAILED; the folder $home is kept" >&2
  sort "$problems" | uniq -c | sort -rn | first 40 >&2
  kinds=$(sort -u "$problems" | wc -l)
  [ "$kinds" -le 40 ] || echo "stress: ... and $((kinds - 40)) more kinds of problem" >&2
  exit 1
fi
rm -rf "$home"
echo "stress: every check holds"
