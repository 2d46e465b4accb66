#!/usr/bin/env bash
# The information panel and the variant window beside the main window on a
# small screen (1024×768) and on a large one at scale 2 (1920×1080,
# QT_SCALE_FACTOR=2): no window's frame overlaps another's, all on the screen.
# usage: sidewindows.sh PROGRAM DATABASE   exit 0 pass, 1 fail, 77 skipped
# SHOTS_DIR in the environment: where to keep a screenshot of each screen.
set -uo pipefail
program=$(readlink -f "$1") database=$(readlink -f "$2") shots=${SHOTS_DIR:-}
for tool in Xvfb openbox xdotool xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool: skipped"; exit 77; }
done
[ -f "$database" ] || { echo "no database $database: skipped"; exit 77; }
work=$(mktemp -d) failures=0 pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

until_true() { # seconds command...: runs the command until it succeeds or the time is up
  local end=$((SECONDS + $1)); shift
  until "$@"; do [ $SECONDS -ge $end ] && return 1; sleep 0.1; done
}
window_of() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
has_window() { [ -n "$(window_of "$1")" ]; }
frame_of() { # window -> "left top width height" of its frame, in pixels of the screen
  local id=$1 x y w h l r t b
  read -r x y w h < <(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /^ *Width:/{w=$NF} /^ *Height:/{h=$NF} END {print x, y, w, h}')
  read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= \(.*\)/\1/p' | tr -d ',')
  echo "$((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))"
}
overlap() { # "l t w h" "l t w h" -> 0 when they overlap
  local a=($1) b=($2)
  [ $((a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3])) -eq 1 ]
}

run_screen() { # WIDTHxHEIGHT scale
  local size=$1 scale=$2 dir="$work/$1"
  mkdir -p "$dir/home" "$dir/run" && chmod 700 "$dir/run"
  Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp 5>"$dir/display" 2>/dev/null &
  local xpid=$!; pids+=($xpid)
  until_true 30 test -s "$dir/display" || { fail "$size: no X server"; return; }
  export DISPLAY=":$(head -1 "$dir/display")"
  openbox >/dev/null 2>&1 &
  local wm=$!; pids+=($wm)
  until_true 30 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' || { fail "$size: no window manager"; return; }
  HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_RUNTIME_DIR="$dir/run" QT_SCALE_FACTOR=$scale QT_LOGGING_RULES="glyvant.platform.debug=${DEBUG:+true}" \
    "$program" --database "$database" >"$dir/log" 2>&1 &
  local app=$!; pids+=($app)
  local main panel variants
  until_true 60 has_window '^Glyvant' || { fail "$size: no main window"; return; }
  main=$(window_of '^Glyvant')
  xdotool windowactivate --sync "$main" 2>/dev/null
  # the box holds 9089 at start: Enter lists the glyphs of 邉
  xdotool key Return
  until_true 30 sh -c "xdotool getwindowname $main | grep -q '検索数 : 16'" || fail "$size: 9089 not searched"
  xdotool key ctrl+i
  until_true 30 has_window '^字形情報$' || { fail "$size: no information panel"; return; }
  # Shift+Ctrl+click on the second glyph: its variants
  local gx=$(((109 + 82 + 41) * scale)) gy=$(((45 + 46 + 41) * scale))
  xdotool mousemove --window "$main" $gx $gy keydown shift keydown ctrl click 1 keyup ctrl keyup shift
  until_true 30 has_window '異体字リスト' || { fail "$size: no variant window"; return; }
  panel=$(window_of '^字形情報$') variants=$(window_of '異体字リスト')
  # the placement settles once the frames are known (the last look is at
  # 0.7 s, later on a busy machine): the same frames for over a second
  local before="" now same=0
  for _ in $(seq 60); do
    now="$(frame_of "$main")|$(frame_of "$panel")|$(frame_of "$variants")"
    if [ "$now" = "$before" ]; then same=$((same + 1)); else same=0; fi
    [ $same -ge 4 ] && break
    before=$now; sleep 0.3
  done
  local m p v
  m=$(frame_of "$main") p=$(frame_of "$panel") v=$(frame_of "$variants")
  echo "  $size at scale $scale: main $m, panel $p, variants $v (screen pixels)"
  local W=${size%x*} H=${size#*x} pair ok=1
  for pair in "main:$m" "panel:$p" "variants:$v"; do
    local r=(${pair#*:})
    if [ "${r[0]}" -lt 0 ] || [ "${r[1]}" -lt 0 ] || [ $((r[0] + r[2])) -gt "$W" ] || [ $((r[1] + r[3])) -gt "$H" ]; then
      fail "$size: ${pair%%:*} ($pair) is not wholly on the screen"; ok=0
    fi
  done
  overlap "$m" "$p" && { fail "$size: the panel covers the main window"; ok=0; }
  overlap "$m" "$v" && { fail "$size: the variant window covers the main window"; ok=0; }
  overlap "$p" "$v" && { fail "$size: the variant window and the panel overlap"; ok=0; }
  [ $ok -eq 1 ] && pass "$size at scale $scale: no window covers another"
  [ -n "$shots" ] && command -v import >/dev/null && import -window root "$shots/sidewindows-$size-x$scale.png" 2>/dev/null
  [ -n "${DEBUG:-}" ] && grep "side windows" "$dir/log"
  kill $app $wm $xpid 2>/dev/null; wait $app $wm $xpid 2>/dev/null
}

run_screen 1024x768 1
run_screen 1920x1080 2
[ $failures -eq 0 ] && echo "all checks passed" || echo "$failures checks failed"
exit $((failures > 0))
