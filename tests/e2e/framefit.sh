#!/usr/bin/env bash
# A saved geometry far off the screen (Left=50000, Top=-5000, Height=99999):
# once the window manager has settled the frame, it lies wholly on the
# screen, title bar and borders included.
. "$(dirname "$0")/lib.sh"

{ printf '\xff\xfe'; printf '[MainForm]\r\nLeft=50000\r\nTop=-5000\r\nHeight=99999\r\n' | iconv -f UTF-8 -t UTF-16LE; } >"$ini"
start_main || finish
read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
inside() { # window: its frame within the screen
  local l t w h
  read -r l t w h < <(frame "$1")
  [ "$l" -ge 0 ] && [ "$t" -ge 0 ] && [ $((l + w)) -le "$screen_w" ] && [ $((t + h)) -le "$screen_h" ]
}
if wait_frame "$main" && wait_until 10 inside "$main"; then
  pass "the frame of a window saved far off the screen lies on it: $(frame "$main") on ${screen_w}x${screen_h}"
else
  fail "the frame of a window saved far off the screen: $(frame "$main") on ${screen_w}x${screen_h}"
fi
close_main
finish
