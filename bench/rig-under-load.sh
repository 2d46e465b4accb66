#!/usr/bin/env bash
# The README's test command, on a fresh clone of this repository's HEAD,
# RUNS times in a row while two busy loops take the processors; prints the
# wall time and outcome of each run. Nothing of the clone is kept.
# usage: bench/rig-under-load.sh [RUNS]
set -uo pipefail
runs=${1:-3}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
clone=$(mktemp -d)
load=()
trap 'kill "${load[@]}" 2>/dev/null; rm -rf "$clone"' EXIT
git clone -q "$here" "$clone/glyvant"
for _ in 1 2; do yes >/dev/null & load+=($!); done
passed=0
for i in $(seq "$runs"); do
  start=$SECONDS
  if bash "$clone/glyvant/scripts/setup.sh" test >"$clone/run-$i.log" 2>&1; then
    passed=$((passed + 1)); outcome=passed
  else
    outcome="FAILED: $(grep -E 'FAIL|Failed|failed' "$clone/run-$i.log" | head -5 | tr '\n' ' ')"
    tail -80 "$clone/run-$i.log" | sed "s/^/  run $i | /"
    # The whole log outlives the clone.
    mkdir -p "$here/build" && cp "$clone/run-$i.log" "$here/build/rig-run-$i.log"
    echo "  the whole log: $here/build/rig-run-$i.log"
  fi
  echo "run $i: $((SECONDS - start)) s, $outcome, load $(cut -d' ' -f1-3 /proc/loadavg)"
  for pid in "${load[@]}"; do
    kill -0 "$pid" 2>/dev/null || { echo "a busy loop was stopped from outside during run $i"; exit 1; }
  done
done
echo "$passed of $runs runs passed under two busy loops"
[ "$passed" -eq "$runs" ]
