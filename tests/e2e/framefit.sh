#!/usr/bin/env bash
# A saved geometry far off the screen (Left=50000, Top=-5000, Height=99999):
# the window's frame, title bar and borders included, ends wholly on the
# screen. Under Xvfb and openbox.
#   bash tests/e2e/framefit.sh PROGRAM DATABASE    exit 0 pass, 1 fail, 77 skip
set -u
program=$(realpath "$1") database=$(realpath "$2")
for tool in Xvfb openbox xdotool xwininfo xprop iconv; do
  command -v "$tool" >/dev/null || { echo "skip: no $tool"; exit 77; }
done
[ -f "$database" ] || { echo "skip: no database $database"; exit 77; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
. "$here/../../scripts/xdisplay.sh"
start_display "$work"

# The settings file beside a copy of the program.
cp "$program" "$work/glyvant"
{ printf '\xff\xfe'; printf '[MainForm]\r\nLeft=50000\r\nTop=-5000\r\nHeight=99999\r\n' | iconv -f utf-8 -t utf-16le; } \
  > "$work/glyvant.ini"
(cd "$work" && exec ./glyvant --database "$database") >"$work/out.log" 2>&1 &
pids+=($!)

read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
frame=""
# The frame as the window manager has it: the client's place and size with
# the extents around it; waits until it is inside the screen, at most 10 s.
for _ in $(seq 100); do
  win=$(xdotool search --onlyvisible --name '^Glyvant' 2>/dev/null | head -1)
  if [ -n "$win" ]; then
    ext=$(xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
    if [ -n "$ext" ]; then
      IFS=, read -r el er et eb <<<"$ext"
      eval "$(xwininfo -id "$win" | awk '/Absolute upper-left X:/{print "x="$4} /Absolute upper-left Y:/{print "y="$4} /Width:/{print "w="$2} /Height:/{print "h="$2}')"
      left=$((x - el)) top=$((y - et)) right=$((x + w + er)) bottom=$((y + h + eb))
      frame="$left,$top to $right,$bottom"
      if [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le "$screen_w" ] && [ "$bottom" -le "$screen_h" ]; then
        echo "pass: frame $frame on a ${screen_w}x${screen_h} screen"
        exit 0
      fi
    fi
  fi
  sleep 0.1
done
echo "FAIL: frame ${frame:-never shown} on a ${screen_w}x${screen_h} screen"
cat "$work/out.log"
exit 1
