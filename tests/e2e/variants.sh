#!/usr/bin/env bash
# The variant window: opened by Shift+Ctrl+click, docked flush at the main
# window's right edge, following it, and above a window activated later.
. "$(dirname "$0")/lib.sh"

start_main || finish
search_listed 5B66 || finish
xdotool mousemove --window "$main" 150 132
xdotool keydown shift keydown ctrl click 1 keyup ctrl keyup shift
v=$(wait_window '^Tessro　異体字リスト$') || { fail "variant window did not open"; finish; }
docked() {
  read -r ml mt mw _ <<<"$(frame "$main")"
  read -r vl vt _ _ <<<"$(frame "$v")"
  # flush at the visible frame edge: nothing of the main window covered
  [ $((vl - (ml + mw))) -ge -1 ] && [ $((vl - (ml + mw))) -le 1 ] && [ $((vt - mt)) -ge -1 ] && [ $((vt - mt)) -le 1 ]
}
check_dock() {
  wait_until 10 docked && pass "variant window docked $1 (main $ml,$mt w$mw; variant $vl,$vt)" \
    || fail "variant window not docked $1 (main $ml,$mt w$mw; variant $vl,$vt)"
}
check_dock "after opening"
xdotool windowmove --sync "$main" 100 80 2>/dev/null
check_dock "after the main window moved"

start_target foreign || finish
stacked_above() {
  local stack pv="" pz="" i=0 w
  stack=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ',')
  for w in $stack; do
    [ $((w)) -eq $((v)) ] && pv=$i
    [ $((w)) -eq $((target)) ] && pz=$i
    i=$((i + 1))
  done
  [ -n "$pv" ] && [ -n "$pz" ] && [ "$pv" -gt "$pz" ]
}
wait_until 10 stacked_above && pass "variant window stays above an activated window" \
  || fail "variant window below the activated window: $(xprop -root _NET_CLIENT_LIST_STACKING)"
stop_target
close_main
finish
