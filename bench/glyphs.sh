#!/usr/bin/env bash
# Resident memory over a long session: the program under Xvfb + openbox lists
# the records of the stroke counts 12, 15, 13, 14 and 11 (23,360 glyphs, each
# record once) and pages through each list in the glyph grid, so that every
# glyph is drawn, then pages through the record list (each record's glyph in
# the record grid, its family in the glyph grid); its resident memory after
# start and after the paging, and where it lies.
# usage: bench/glyphs.sh BUILD_DIR [PROGRAM]   (PROGRAM: another build of glyvant)
set -euo pipefail
build=$(readlink -f "$1")
program=$(readlink -f "${2:-$build/glyvant}")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

. "$(dirname "${BASH_SOURCE[0]}")/../scripts/xdisplay.sh"
start_display "$work" || exit 1
export HOME="$work/home" && mkdir -p "$HOME"
mkdir "$work/bin" "$work/data"
cp "$program" "$work/bin/glyvant"
ln -s "$build/data/IPAmj.db3" "$work/data/IPAmj.db3"

(cd "$work/data" && exec "$work/bin/glyvant" >/dev/null 2>&1) &
pid=$!
main=
wait_until 30 eval 'main=$(xdotool search --onlyvisible --name "検索数" 2>/dev/null | head -1); [ -n "$main" ]' \
  || { echo "the main window did not appear" >&2; exit 1; }
# VmRSS (anonymous + file-backed pages, a mapped database's among them)
rss() { awk '/VmRSS/ {r=$2} /RssAnon/ {a=$2} /RssFile/ {f=$2} END {printf "%.1f MB (anonymous %.1f, files %.1f)", r/1024, a/1024, f/1024}' "/proc/$pid/status"; }
wait_idle 30 $pid
before=$(rss)

shown=0
title=$(xdotool getwindowname "$main")
for strokes in 12 15 13 14 11; do
  xdotool windowactivate --sync "$main" 2>/dev/null || true
  xdotool mousemove --window "$main" 120 22 click --repeat 3 1
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 20 "$strokes"
  xdotool key Return
  previous=$title
  wait_until 30 eval 'title=$(xdotool getwindowname "$main"); [ "$title" != "$previous" ]' \
    || { echo "stroke count $strokes was not listed" >&2; exit 1; }
  n=$(sed -n 's/.*検索数 : *\([0-9]*\).*/\1/p' <<<"$title")
  shown=$((shown + n))
  # Into the glyph grid, then a page at a time to the end of the list: a
  # page is at least three rows of five glyphs.
  xdotool mousemove --window "$main" 150 132 click 1
  xdotool key --delay 15 --repeat $((n / 15 + 2)) Next
  wait_idle 60 $pid
done
# The record list too, a page at a time: each record shows its family.
xdotool mousemove --window "$main" 50 120 click 1
xdotool key --delay 15 --repeat 1500 Next
wait_idle 60 $pid
echo "glyphs listed and paged through: $shown, and 1,500 pages of the record list"
echo "resident memory after start: $before"
echo "resident memory after the glyphs: $(rss)"
echo "largest resident mappings (MB):"
awk '/^[0-9a-f]+-[0-9a-f]+ / {name = NF >= 6 ? $6 : "[anonymous]"} /^Rss:/ {sum[name] += $2}
     END {for (n in sum) printf "  %7.1f %s\n", sum[n]/1024, n}' "/proc/$pid/smaps" | sort -rn | head -6
