#!/usr/bin/env bash
# The handwriting pad in the real window: Ctrl+D opens it at the window's foot
# (the frame grows, stays on the screen and beside the panel), 十 drawn with
# the pointer and Enter search its family, Ctrl+D gives the height back.
. "$(dirname "$0")/lib.sh"

[ -f /usr/share/tegaki/models/zinnia/handwriting-ja.model ] || { echo "no handwriting model: skipped"; exit 77; }
start_main || finish
wait_frame "$main" || fail "the main window's frame never settled"
activate "$main" || fail "the main window could not be activated"
read -r _ _ _ before < <(frame "$main")
client_height() { xwininfo -id "$main" | sed -n 's/.*Height: *//p'; }
grown() { read -r _ _ _ h < <(frame "$main"); [ "$h" -ge $((before + 150)) ]; }
xdotool key ctrl+d
wait_until 10 grown && pass "Ctrl+D opens the pad and the window grows by it" \
  || fail "the window did not grow: $before, now $(frame "$main")"
wait_frame "$main"
read -r sl st sw sh < <(xwininfo -root | awk '/^ *Width:/{w=$NF} /^ *Height:/{h=$NF} END {print 0, 0, w, h}')
read -r ml mt mw mh < <(frame "$main")
[ "$mt" -ge 0 ] && [ $((mt + mh)) -le "$sh" ] && pass "the grown window stays on the screen" \
  || fail "the grown window leaves the screen: $ml $mt $mw $mh on ${sw}x$sh"

# 十 in the drawing square (6 pixels in from the pad's corner, 188 wide)
top=$(($(client_height) - 200 + 6)) left=6
stroke() { # x0 y0 x1 y1, in the square's pixels
  local i steps=12
  xdotool mousemove --window "$main" $((left + $1)) $((top + $2)) mousedown 1
  for ((i = 1; i <= steps; i++)); do
    xdotool mousemove --window "$main" $((left + $1 + ($3 - $1) * i / steps)) $((top + $2 + ($4 - $2) * i / steps))
  done
  xdotool mouseup 1
}
stroke 28 82 160 80
stroke 94 24 94 170
xdotool key Return
wait_title "$main" "$(family_title U+5341)" && pass "十 drawn and Enter: the family of 十" \
  || fail "after drawing 十 the title is '$(xdotool getwindowname "$main")', expected $(family_title U+5341)"

# the information panel beside the grown window, never over it
xdotool key ctrl+i
if p=$(wait_window '^字形情報$'); then
  wait_frame "$p"
  overlaps() {
    local a=($1) b=($2)
    [ $((a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3])) -eq 1 ]
  }
  overlaps "$(frame "$main")" "$(frame "$p")" && fail "the panel covers the main window: $(frame "$p") over $(frame "$main")" \
    || pass "the panel stays beside the window with the pad"
else
  fail "no information panel"
fi
activate "$main"
xdotool key ctrl+d
shrunk() { read -r _ _ _ h < <(frame "$main"); [ "$h" -eq "$before" ]; }
wait_until 10 shrunk && pass "Ctrl+D closes the pad and gives the height back" \
  || fail "after closing the pad the frame is $(frame "$main"), its height was $before"
close_main
finish
