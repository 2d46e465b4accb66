#!/usr/bin/env bash
# The information panel and the variant window beside the main window on the
# screen of GLYVANT_E2E_SCREEN at the scale of QT_SCALE_FACTOR: no window's
# frame overlaps another's, all on the screen.
# SHOTS_DIR in the environment: where to keep a screenshot of the screen.
. "$(dirname "$0")/lib.sh"
size=${GLYVANT_E2E_SCREEN:-1280x1024} scale=${QT_SCALE_FACTOR:-1} shots=${SHOTS_DIR:-}

overlap() { # "l t w h" "l t w h" -> 0 when they overlap
  local a=($1) b=($2)
  [ $((a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3])) -eq 1 ]
}
# Placement settles once the frames are known (the last look is at 0.7 s,
# later on a busy machine): the same frames for over a second.
frames() { echo "$(frame "$main")|$(frame "$panel")|$(frame "$variants")"; }
frames_still() {
  local now; now=$(frames)
  if [ "$now" = "${last_frames:-}" ]; then same=$((same + 1)); else same=0; fi
  last_frames=$now
  [ $same -ge 10 ]
}

start_main || finish
activate "$main"
xdotool key Return # the box holds 9089 at start: the glyphs of 邉
wait_title "$main" "$(family_title U+9089)" || { fail "9089 not searched: $(xdotool getwindowname "$main")"; finish; }
xdotool key ctrl+i
panel=$(wait_window '^字形情報$') || { fail "no information panel"; finish; }
# Shift+Ctrl+click on the second glyph: its variants
gx=$(((109 + 82 + 41) * scale)) gy=$(((45 + 46 + 41) * scale))
xdotool mousemove --window "$main" $gx $gy keydown shift keydown ctrl click 1 keyup ctrl keyup shift
variants=$(wait_window '異体字リスト') || { fail "no variant window"; finish; }
same=0
wait_until 30 frames_still || fail "the frames never settled: $(frames)"
m=$(frame "$main") p=$(frame "$panel") v=$(frame "$variants")
echo "  $size at scale $scale: main $m, panel $p, variants $v (screen pixels)"
W=${size%x*} H=${size#*x} ok=1
for pair in "main:$m" "panel:$p" "variants:$v"; do
  r=(${pair#*:})
  if [ "${r[0]}" -lt 0 ] || [ "${r[1]}" -lt 0 ] || [ $((r[0] + r[2])) -gt "$W" ] || [ $((r[1] + r[3])) -gt "$H" ]; then
    fail "${pair%%:*} ($pair) is not wholly on the screen"; ok=0
  fi
done
overlap "$m" "$p" && { fail "the panel covers the main window"; ok=0; }
overlap "$m" "$v" && { fail "the variant window covers the main window"; ok=0; }
overlap "$p" "$v" && { fail "the variant window and the panel overlap"; ok=0; }
[ $ok -eq 1 ] && pass "$size at scale $scale: no window covers another"
[ -n "$shots" ] && command -v import >/dev/null && import -window root "$shots/sidewindows-$size-x$scale.png" 2>/dev/null
close_main
finish
