#!/usr/bin/env bash
# Insertion: a double-click on a glyph pastes it, selector included, into the
# text field of the program used before; ours comes back, active and on top.
. "$(dirname "$0")/lib.sh"

paste_once() { # search text, code point, expected glyph -> 0 when the field received exactly it
  start_target target || return 1
  search_family "$1" "$2" || { stop_target; return 1; }
  # a plain double-click on the first glyph of the family inserts it
  xdotool mousemove --window "$main" 150 132 click --repeat 2 --delay 60 1
  local ok=0
  wait_until 15 target_has "$3" \
    || { echo "  the field holds '$(tail -n 1 "$target_out")', expected '$3'"; ok=1; }
  wait_until 10 active_is "$main" \
    || { echo "  active window afterwards: $(xdotool getactivewindow 2>/dev/null) (main $main)"; ok=1; }
  above "$main" || { echo "  main not stay-on-top afterwards"; ok=1; }
  stop_target
  return $ok
}

start_main || finish
g1=$(title_of "select font from mj where ucs='U+9089' order by ivs limit 1")
g2=$(title_of "select font from mj where ucs='U+20000' order by ivs limit 1")
paste_once 9089 U+9089 "$g1" && pass "double-click pasted 邉+selector into another program; ours active and on top" \
  || fail "insertion of the U+9089 glyph"
paste_once 20000 U+20000 "$g2" && pass "double-click pasted U+20000+selector into another program" \
  || fail "insertion of the U+20000 glyph"
rounds=${GLYVANT_PASTE_ROUNDS:-0} good=0
for _ in $(seq "$rounds"); do paste_once 9089 U+9089 "$g1" && good=$((good + 1)); done
[ "$rounds" -gt 0 ] && echo "insertion rounds: $good of $rounds"
close_main
finish
