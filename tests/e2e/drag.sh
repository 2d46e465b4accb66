#!/usr/bin/env bash
# A glyph dragged from the grid onto the search box is searched for.
. "$(dirname "$0")/lib.sh"

drag() { # window x1 y1 -> window x2 y2, in steps like a hand
  xdotool mousemove --window "$1" "$2" "$3" mousedown 1
  for _ in 1 2 3 4 5; do xdotool mousemove_relative -- 4 4; sleep 0.05; done
  xdotool mousemove --window "$4" "$5" "$6"; sleep 0.2
  xdotool mousemove --window "$4" $(($5 + 2)) $(($6 + 2)); sleep 0.2
  xdotool mouseup 1
}

start_main || finish
search 12
listed="Glyvant　検索数 : $(title_of "select count(*) from mj where kakusu=12") 件"
wait_title "$main" "$listed" || { fail "stroke count 12 not listed: '$(xdotool getwindowname "$main")'"; finish; }
# its family replaces the list
drag "$main" 232 132 "$main" 120 22
wait_until 15 title_changed "$listed" && pass "glyph dropped on the search box was searched ($(xdotool getwindowname "$main"))" \
  || fail "drop on the search box: '$(xdotool getwindowname "$main")'"
close_main
finish
