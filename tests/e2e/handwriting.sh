#!/usr/bin/env bash
# The handwriting pad in the real window: Ctrl+D opens it at the window's foot
# (the frame grows and stays on the screen), 十 drawn with the pointer and
# Enter search its family; the panel and the component palette stay clear of
# the grown window; Ctrl+D gives the height back.
. "$(dirname "$0")/lib.sh"

[ -f /usr/share/tegaki/models/zinnia/handwriting-ja.model ] || { echo "no handwriting model: skipped"; exit 77; }
start_main || finish
wait_frame "$main" || fail "the main window's frame never settled"
activate "$main" || fail "the main window could not be activated"
read -r _ _ _ before < <(frame "$main")
client_height() { xwininfo -id "$main" | sed -n 's/.*Height: *//p'; }
grown() { read -r _ _ _ h < <(frame "$main"); [ "$h" -ge $((before + 150)) ]; }
xdotool key ctrl+d
wait_until 30 grown && pass "Ctrl+D opens the pad and the window grows by it" \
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

overlaps() { # "l t w h" "l t w h" -> 0 when they overlap
  local a=($1) b=($2)
  [ $((a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3])) -eq 1 ]
}
apart() { ! overlaps "$(frame "$main")" "$(frame "$1")"; }
shrunk() { read -r _ _ _ h < <(frame "$main"); [ "$h" -eq "$before" ]; }

# the information panel beside the grown window, never over it
xdotool key ctrl+i
if p=$(wait_window '^字形情報$'); then
  wait_frame "$p"
  wait_until 30 apart "$p" && pass "the panel stays beside the window with the pad" \
    || fail "the panel covers the main window: $(frame "$p") over $(frame "$main")"
else
  fail "no information panel"
fi
activate "$main"
xdotool key ctrl+d
wait_until 30 shrunk && pass "Ctrl+D closes the pad and gives the height back" \
  || fail "after closing the pad the frame is $(frame "$main"), its height was $before"

# the component palette, below the window where there is room, moves out of
# the way of the pad
xdotool key ctrl+p
if pal=$(wait_window '^部品$'); then
  wait_frame "$pal"
  activate "$main"
  xdotool key ctrl+d
  wait_until 30 grown || fail "the pad did not open again"
  wait_frame "$main"
  wait_until 30 apart "$pal" && pass "the palette stays clear of the window with the pad: $(frame "$pal") beside $(frame "$main")" \
    || fail "the palette $(frame "$pal") overlaps the window with the pad $(frame "$main")"
  activate "$main"
  xdotool key ctrl+d
  wait_until 30 shrunk || fail "the pad did not close again"
else
  fail "no component palette"
fi
close_main
finish
