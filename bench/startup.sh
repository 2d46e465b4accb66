#!/usr/bin/env bash
# Start-up to the first window the window manager takes on, for the program
# with the full database and for a bare Qt Widgets window, interleaved in one
# run under Xvfb + openbox (the yardstick draws a grid of IPAmj glyphs; an
# empty window beside it); then the program's resident memory after start.
# usage: bench/startup.sh BUILD_DIR [runs] [PROGRAM [DATABASE]]
#   PROGRAM: another build of glyvant; DATABASE: the file it reads (an older
#   build may need the database of its own format)
set -euo pipefail
build=$(readlink -f "$1")
runs=${2:-15}
program=$(readlink -f "${3:-$build/glyvant}")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

. "$(dirname "${BASH_SOURCE[0]}")/../scripts/xdisplay.sh"
start_display "$work" || exit 1
mkdir "$work/bin" "$work/data"
cp "$program" "$work/bin/glyvant"
ln -s "$(readlink -f "${4:-$build/data/IPAmj.db3}")" "$work/data/IPAmj.db3"
use_built_icons "$work" "$build/packaging/icons"
export LC_ALL=C.UTF-8 # xprop prints titles as they are

# Every change of the managed-window list, time-stamped.
# Each line: the time, the number of words and the newest managed window.
coproc SPY { xprop -root -spy _NET_CLIENT_LIST | while read -r l; do echo "$(date +%s%N) $(wc -w <<<"$l") ${l##* }"; done; }
read -r _ base _ <&"${SPY[0]}"

measure() { # command... -> $ms, milliseconds to the first managed window, $window and $t0
  local t n
  t0=$(date +%s%N)
  (cd "$work/data" && exec "$@" >/dev/null 2>&1) &
  pid=$!
  while :; do
    read -t 20 -r t n window <&"${SPY[0]}" || { echo "no window appeared for: $*" >&2; exit 1; }
    [ "$n" -gt "$base" ] && break
  done
  ms=$(((t - t0) / 1000000))
}
close() {
  kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
  local t n
  while :; do
    read -t 20 -r t n _ <&"${SPY[0]}" || { echo "a window did not go away" >&2; exit 1; }
    [ "$n" -le "$base" ] && break
  done
}

declare -a app bare empty
measure "$work/bin/glyvant"; close # warm the file cache
for i in $(seq "$runs"); do
  measure "$work/bin/glyvant"; app+=("$ms"); close
  measure "$build/bench/bench_barewindow"; bare+=("$ms"); close
  measure "$build/bench/bench_barewindow" --empty; empty+=("$ms"); close
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
ma=$(median "${app[@]}"); mb=$(median "${bare[@]}"); me=$(median "${empty[@]}")
echo "start-up to first managed window, median of $runs: glyvant ${ma} ms, bare Qt window with a grid of IPAmj glyphs ${mb} ms, ratio $(awk "BEGIN{printf \"%.2f\", $ma/$mb}")"
echo "  (an empty Qt window ${me} ms, ratio $(awk "BEGIN{printf \"%.2f\", $ma/$me}"))"
echo "  glyvant: ${app[*]}"
echo "  bare:    ${bare[*]}"
echo "  empty:   ${empty[*]}"

# first_line_with TEXT PROPERTY: 0 as soon as the property of $window holds
# TEXT (it is watched, not polled), 1 when it does not within 10 s.
first_line_with() {
  local line
  while read -r line; do
    [[ $line == *"$1"* ]] && return 0
  done < <(timeout 10 xprop -id "$window" -spy "$2" 2>/dev/null)
  return 1
}

# Until the glyphs are there: the title reports the first record's count, on
# a window on the screen (the title is set before the window is mapped). The
# title's changes are events of the X server: nothing polls beside the program.
declare -a ready
for i in $(seq "$runs"); do
  measure "$work/bin/glyvant"
  if first_line_with '検索数' _NET_WM_NAME; then
    ready+=($((($(date +%s%N) - t0) / 1000000)))
  fi
  close
done
echo "start-up until the title shows the count (glyphs listed), median of $runs: $(median "${ready[@]}") ms"
echo "  glyvant: ${ready[*]}"

measure "$work/bin/glyvant"
# after the first paint the rest of the records are read and the icon is set
first_line_with '= ' _NET_WM_ICON || echo "the window icon was not set within 10 s" >&2
echo "glyvant resident memory after start: $(awk '/VmRSS/ {r=$2} /RssAnon/ {a=$2} /RssFile/ {f=$2} END {printf "%.1f MB (anonymous %.1f, files %.1f)", r/1024, a/1024, f/1024}' /proc/$pid/status)"
close
