#!/usr/bin/env bash
# At each screen size and scale, a saved position far outside the screen is
# brought inside, and both windows and the panel lie wholly on the screen.
. "$(dirname "$0")/lib.sh"

inside_screen() { # window width height label
  local l t w h
  read -r l t w h <<<"$(frame "$1")"
  if [ "$l" -ge 0 ] && [ "$t" -ge 0 ] && [ $((l + w)) -le "$2" ] && [ $((t + h)) -le "$3" ]; then
    pass "$4 inside ${2}x$3 ($l,$t ${w}x$h)"
  else
    fail "$4 outside ${2}x$3 ($l,$t ${w}x$h)"
  fi
}
first=${#pids[@]}
for setting in "1280x1024 1.5" "1280x1024 2" "1024x768 1" "1024x768 1.5"; do
  read -r size scale <<<"$setting"
  stop_pids "${pids[@]:$first}"
  pids=("${pids[@]:0:$first}")
  start_display "$work" "$size" || rig_error "no display of $size"
  printf '[MainForm]\r\nLeft=5000\r\nTop=4000\r\nHeight=554\r\nText=5B66\r\n' | iconv -f UTF-8 -t UTF-16LE \
    | { printf '\xff\xfe'; cat; } >"$ini"
  QT_SCALE_FACTOR=$scale start_main || continue
  activate "$main"
  before=$(xdotool getwindowname "$main")
  xdotool key Return # searches 5B66: 学 and 學
  wait_until 30 title_changed "$before" || fail "5B66 not listed at $setting"
  gx=$(awk -v s="$scale" 'BEGIN{print int(150*s)}'); gy=$(awk -v s="$scale" 'BEGIN{print int(132*s)}')
  xdotool mousemove --window "$main" "$gx" "$gy"
  xdotool keydown shift keydown ctrl click 1 keyup ctrl keyup shift
  v=$(wait_window '^Tessro　異体字リスト$')
  xdotool key ctrl+i
  p=$(wait_window '^字形情報$')
  w=${size%x*} h=${size#*x}
  for win in "$main" $v $p; do wait_frame "$win"; done
  inside_screen "$main" "$w" "$h" "main window at scale $scale"
  [ -n "$v" ] && inside_screen "$v" "$w" "$h" "variant window at scale $scale" || fail "no variant window at $setting"
  [ -n "$p" ] && inside_screen "$p" "$w" "$h" "information panel at scale $scale" || fail "no panel at $setting"
  close_main
done
finish
