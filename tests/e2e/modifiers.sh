#!/usr/bin/env bash
# Shift held with Enter and let go at once, while the processors are loaded
# and the program is still busy with a large search typed just before: the
# search must see the Shift of its own Enter (the radicals of 0: all).
. "$(dirname "$0")/lib.sh"

start_main || finish
radicals=$(title_of "select count(*) from busyu")
rounds=${GLYVANT_MODIFIER_ROUNDS:-3} good=0 load=()
for _ in 1 2; do
  (while :; do :; done) &
  load+=($!)
  pids+=($!)
done
for r in $(seq "$rounds"); do
  search % # every reading: tens of thousands of rows to list
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type 0
  xdotool keydown shift key Return keyup shift
  if wait_title "$main" "Glyvant　検索数 : $radicals 件" 60; then
    good=$((good + 1))
  else
    echo "  round $r: '$(xdotool getwindowname "$main")'"
  fi
done
stop_pids "${load[@]}"
[ $good -eq "$rounds" ] && pass "Shift+Enter after a large search, processors loaded: the radical list $good of $rounds times" \
  || fail "Shift+Enter after a large search, processors loaded: the radical list only $good of $rounds times"
close_main
finish
