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
# A character pasted into the box (the clipboard's round trip to another
# program), then Ctrl or Shift held with Enter as separate key events, the
# program at the lowest priority: the search sees the key of its own Enter
# (Ctrl: the radical's characters; Shift: the radical's forms).
typed_with() { # modifier: 水 pasted into the box, then the modifier held with Enter
  activate "$main"
  xdotool mousemove --window "$main" 120 22 click --repeat 3 1
  xdotool key --clearmodifiers ctrl+a BackSpace
  paste_text 水
  xdotool keydown "$1" key Return keyup "$1"
}
stop_pids "${load[@]}"
# What each gives on a quiet machine, then the same with the program at the
# lowest priority beside the loops.
typed_with ctrl && wait_idle 30 "$main_pid"; ctrl_title=$(xdotool getwindowname "$main")
typed_with shift && wait_idle 30 "$main_pid"; shift_title=$(xdotool getwindowname "$main")
search 水 && wait_idle 30 "$main_pid"; plain_title=$(xdotool getwindowname "$main")
[ "$ctrl_title" != "$plain_title" ] && [ "$shift_title" != "$plain_title" ] \
  || fail "Ctrl or Shift with Enter gave the plain search even on a quiet machine: $ctrl_title / $shift_title / $plain_title"
renice -n 19 -p "$main_pid" >/dev/null
load=()
for _ in 1 2 3; do
  (while :; do :; done) &
  load+=($!)
  pids+=($!)
done
pasted=0
for r in $(seq "$rounds"); do
  for m in ctrl shift; do
    want=$ctrl_title
    [ $m = shift ] && want=$shift_title
    typed_with $m
    if wait_title "$main" "$want" 60; then
      pasted=$((pasted + 1))
    else
      echo "  round $r, $m: '$(xdotool getwindowname "$main")'"
    fi
  done
done
stop_pids "${load[@]}"
[ $pasted -eq $((2 * rounds)) ] && pass "Ctrl and Shift held with Enter after a paste, program niced: $pasted of $((2 * rounds))" \
  || fail "Ctrl and Shift held with Enter after a paste, program niced: only $pasted of $((2 * rounds))"
[ $good -eq "$rounds" ] && pass "Shift+Enter after a large search, processors loaded: the radical list $good of $rounds times" \
  || fail "Shift+Enter after a large search, processors loaded: the radical list only $good of $rounds times"
close_main
finish
