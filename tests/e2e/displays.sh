#!/usr/bin/env bash
# A start on another display shows a window there; it does not hand over to
# the window on the first display.
. "$(dirname "$0")/lib.sh"

start_main || finish
first_display=$DISPLAY
start_xvfb "$work" 1024x768 || rig_error "no second display"
d2=$DISPLAY
export DISPLAY=$first_display
(cd "$work/data" && DISPLAY=$d2 exec "$work/bin/glyvant") >"$work/second.log" 2>&1 &
p2=$!
pids+=($p2)
shown_or_gone() { w2=$(DISPLAY=$d2 xdotool search --onlyvisible --name '^Glyvant' 2>/dev/null | head -1); [ -n "$w2" ] || ! any_alive $p2; }
wait_until 30 shown_or_gone
if [ -n "$w2" ]; then
  pass "a start on a second display shows its own window there"
else
  fail "a start on a second display showed nothing there (it ended: $(any_alive $p2 && echo no || echo yes))"
fi
stop_pids $p2
close_main
finish
