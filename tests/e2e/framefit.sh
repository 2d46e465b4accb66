#!/usr/bin/env bash
# A saved geometry far off the screen (Left=50000, Top=-5000, Height=99999):
# once the window manager has settled the frame, it lies wholly on the
# screen, title bar and borders included, and stays there. The window
# manager and the X server run at the lowest priority beside busy loops, so that they answer
# the program's requests late: a fit that took the title bar's height from
# a client height not yet applied made the frame reach below the screen.
. "$(dirname "$0")/lib.sh"

{ printf '\xff\xfe'; printf '[MainForm]\r\nLeft=50000\r\nTop=-5000\r\nHeight=99999\r\n' | iconv -f UTF-8 -t UTF-16LE; } >"$ini"
# the X server and the window manager: the rig's own processes so far
for p in "${pids[@]}"; do renice -n 19 -p "$p" >/dev/null; done
load=()
for _ in 1 2 3; do
  (while :; do :; done) &
  load+=($!)
  pids+=($!)
done
start_main 120 || finish
read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
inside() { # window: its frame within the screen
  local l t w h
  read -r l t w h < <(frame "$1")
  [ "$l" -ge 0 ] && [ "$t" -ge 0 ] && [ $((l + w)) -le "$screen_w" ] && [ $((t + h)) -le "$screen_h" ]
}
# Inside at every look for three seconds: the frame no longer moves off.
stays_inside() {
  local end=$((SECONDS + 3))
  while [ $SECONDS -lt $end ]; do
    inside "$1" || return 1
    sleep 0.2
  done
}
if wait_frame "$main" 60 && wait_until 60 inside "$main" && wait_idle 60 "$main_pid" && stays_inside "$main"; then
  pass "the frame of a window saved far off the screen lies on it: $(frame "$main") on ${screen_w}x${screen_h}"
else
  fail "the frame of a window saved far off the screen: $(frame "$main") on ${screen_w}x${screen_h}"
fi
stop_pids "${load[@]}"
close_main
finish
