#!/usr/bin/env bash
# The component palette: opened by Ctrl+P beside the main window, never over
# it; a pick by keyboard lists the characters that hold the component; Esc
# closes it.
. "$(dirname "$0")/lib.sh"

start_main || finish
search_family 9089 U+9089 || finish
activate "$main"
xdotool key ctrl+p
p=$(wait_window '^部品$') && pass "Ctrl+P opens the component palette" || { fail "no component palette"; finish; }
wait_frame "$p" || fail "the palette's frame never settled"
wait_frame "$main" || fail "the main window's frame never settled"
# The main window may still grow (its note line) after the palette was
# framed: the palette is placed again then, so wait for it to lie clear.
beside() {
  read -r ml mt mw mh <<<"$(frame "$main")"
  read -r pl pt pw ph <<<"$(frame "$p")"
  [ $((pl + pw)) -le "$ml" ] || [ "$pl" -ge $((ml + mw)) ] || [ $((pt + ph)) -le "$mt" ] || [ "$pt" -ge $((mt + mh)) ]
}
if wait_until 10 beside; then
  pass "the palette ($pl,$pt ${pw}x$ph) lies beside the main window ($ml,$mt ${mw}x$mh)"
else
  fail "the palette ($pl,$pt ${pw}x$ph) covers the main window ($ml,$mt ${mw}x$mh)"
fi
wait_until 10 active_is "$p" || activate "$p" || fail "the palette never took the keys"
# the first component of the table, down to its stroke count: every character holding it
before=$(xdotool getwindowname "$main")
xdotool key space
wait_until 30 title_changed "$before" && pass "a pick by Space lists what the component finds: $(xdotool getwindowname "$main")" \
  || fail "after a pick the title stayed '$before'"
xdotool key Escape
wait_until 10 eval '[ -z "$(visible_window "^部品$")" ]' && pass "Esc closes the palette" || fail "the palette stayed open after Esc"
close_main
finish
