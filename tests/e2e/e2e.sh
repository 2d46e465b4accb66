#!/usr/bin/env bash
# End-to-end checks of the real program in a real X server with a real
# window manager: start-up, hand-over, settings, search, insertion into
# another program's window, the docked variant window, the information
# panel, the keyboard, the zoom, the accessibility tree and the scaling.
# usage: e2e.sh PROGRAM DATABASE [scenario...]
set -uo pipefail
program=$1 database=$2
shift 2
scenarios=("$@")
[ ${#scenarios[@]} -eq 0 ] && scenarios=(startup insertion variants drag panel keyboard scaling modifiers displays)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

for tool in Xvfb openbox xdotool xprop wmctrl zenity sqlite3 iconv; do
  command -v "$tool" >/dev/null || { echo "missing $tool: end-to-end checks skipped"; exit 77; }
done
[ -f "$database" ] || { echo "no database at $database: end-to-end checks skipped"; exit 77; }

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

. "$here/../../scripts/xdisplay.sh"
start_display "$work"
export HOME="$work/home" && mkdir -p "$HOME"

# The program file in a folder of its own: its settings file lands beside it.
mkdir -p "$work/bin" "$work/data" "$work/empty"
cp "$program" "$work/bin/glyvant"
ln -s "$(readlink -f "$database")" "$work/data/IPAmj.db3"
ini="$work/bin/glyvant.ini"

wait_window() { # name-regex [seconds] -> window id
  local end=$((SECONDS + ${2:-15})) w
  while [ $SECONDS -lt $end ]; do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
wait_title() { # window title [seconds]
  local end=$((SECONDS + ${3:-10}))
  while [ $SECONDS -lt $end ]; do
    [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
frame() { # window -> "left top width height" of its frame
  local info ax ay rx ry w h ext
  info=$(xwininfo -id "$1")
  ax=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info"); ay=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info"); h=$(sed -n 's/.*Height: *//p' <<<"$info")
  ext=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r l r t b <<<"${ext:-0,0,0,0}"
  # the client's absolute corner less the frame's extents
  echo "$((ax - l)) $((ay - t)) $((w + l + r)) $((h + t + b))"
}
above() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
title_of() { sqlite3 "$database" "$1"; }
start_main() {
  (cd "$work/data" && exec "$work/bin/glyvant") >"$work/main.log" 2>&1 &
  main_pid=$!
  pids+=($main_pid)
  main=$(wait_window '^Glyvant') || { fail "main window did not appear"; return 1; }
}
search() { # text
  xdotool windowactivate --sync "$main" 2>/dev/null
  xdotool mousemove --window "$main" 120 22 click --repeat 3 1
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 20 "$1"
  xdotool key Return
}

scenario_startup() {
  # without the database: the message box, a failing exit status, the places
  # looked in on stderr, no settings file (data folders of its own, so that an
  # installed database cannot answer)
  (cd "$work/empty" && XDG_DATA_HOME="$work/xdg-data-home" XDG_DATA_DIRS="$work/xdg-data" exec "$work/bin/glyvant") \
    >/dev/null 2>"$work/missing.err" &
  local p=$!
  if box=$(wait_window '^起動失敗$'); then
    pass "missing database: message box 起動失敗"
    xdotool windowactivate --sync "$box" 2>/dev/null; xdotool key Return
  else
    fail "missing database: no message box"
  fi
  wait $p; local rc=$?
  [ $rc -eq 1 ] && pass "missing database: exit status 1" || fail "missing database: exit status $rc"
  grep -q "データベースのファイルが見つかりません． " "$work/missing.err" && grep -qx "$work/empty/IPAmj.db3" "$work/missing.err" \
    && grep -qx "$work/xdg-data/glyvant/IPAmj.db3" "$work/missing.err" \
    && pass "missing database: message and places looked in on stderr" \
    || fail "missing database: stderr '$(cat "$work/missing.err")'"
  [ ! -e "$ini" ] && pass "missing database: no settings file" || fail "missing database: settings file created"

  start_main || return
  local n
  n=$(title_of "select count(*) from mj where ucs=(select ucs from mj order by ucsnum, ivs limit 1)")
  wait_title "$main" "Glyvant　検索数 : $n 件" && pass "title counts the first record's family ($n)" \
    || fail "title is '$(xdotool getwindowname "$main")'"
  above "$main" && pass "starts stay-on-top" || fail "not stay-on-top at start"
  sleep 0.8
  local cl ct cw ch
  read -r cl ct cw ch <<<"$(frame "$main")"
  [ "$cl" -eq $(((1280 - cw) / 2)) ] && [ "$ct" -eq $(((1024 - 554) / 2)) ] && [ "$ch" -eq 554 ] \
    && pass "first start: 554 high and centred ($cl,$ct)" || fail "first start placed at $cl,$ct ${cw}x$ch"

  # a second start hands over to the running one, restoring it
  xdotool windowminimize --sync "$main" 2>/dev/null
  (cd "$work/data" && timeout 20 "$work/bin/glyvant") >/dev/null 2>&1
  local rc2=$?
  [ $rc2 -eq 0 ] && pass "second start exits 0" || fail "second start exit status $rc2"
  local count
  count=$(xdotool search --onlyvisible --name '^Glyvant' | wc -l)
  [ "$count" -eq 1 ] && pass "one main window after the second start" || fail "$count main windows"
  sleep 0.5
  xprop -id "$main" _NET_WM_STATE | grep -q HIDDEN && fail "running window still minimised" \
    || pass "running window restored"

  search 9089
  n=$(title_of "select count(*) from mj where ucs='U+9089'")
  wait_title "$main" "Glyvant　検索数 : $n 件" && pass "9089 + Enter lists the U+9089 family ($n)" \
    || fail "after 9089: '$(xdotool getwindowname "$main")'"

  # close writes the settings file
  xdotool type --delay 20 ""
  wmctrl -i -c "$main"
  wait $main_pid
  if [ -f "$ini" ] && [ "$(head -c 2 "$ini" | od -An -tx1 | tr -d ' ')" = "fffe" ]; then
    local text
    text=$(iconv -f UTF-16LE -t UTF-8 <(tail -c +3 "$ini"))
    if grep -q '^\[MainForm\]' <<<"$text" && grep -q '^Left=' <<<"$text" && grep -q '^Top=' <<<"$text" \
       && grep -q '^Height=' <<<"$text" && grep -q '^Text=9089' <<<"$text"; then
      pass "settings file: FF FE and the four keys"
    else
      fail "settings file content: $text"
    fi
  else
    fail "settings file missing or without byte-order mark"
  fi

  # the next start puts the frame back where it was, and closing again keeps it
  local before after fl ft fw fh
  before=$(iconv -f UTF-16LE -t UTF-8 <(tail -c +3 "$ini") | tr -d '\r' | grep -E '^(Left|Top|Height)=' | tr '\n' ' ')
  start_main || return
  sleep 1
  read -r fl ft fw fh <<<"$(frame "$main")"
  wmctrl -i -c "$main"
  wait $main_pid
  after=$(iconv -f UTF-16LE -t UTF-8 <(tail -c +3 "$ini") | tr -d '\r' | grep -E '^(Left|Top|Height)=' | tr '\n' ' ')
  if [ "$before" = "$after" ] && [ "$before" = "Left=$fl Top=$ft Height=$fh " ]; then
    pass "restart restores the frame ($before)"
  else
    fail "restart moved the window: saved '$before', shown at $fl,$ft h$fh, saved again '$after'"
  fi
}

paste_once() { # search text, expected glyph -> 0 when zenity received exactly it
  local out="$work/zenity.out" z
  rm -f "$out"
  timeout 60 zenity --entry --title=target --text=target >"$out" 2>/dev/null &
  local zp=$!
  z=$(wait_window '^target$') || { fail "zenity did not appear"; return 1; }
  xdotool windowactivate --sync "$z" 2>/dev/null
  sleep 0.3
  search "$1"
  sleep 0.5
  # a plain double-click on the first glyph of the family inserts it
  xdotool mousemove --window "$main" 150 132 click --repeat 2 --delay 60 1
  sleep 1.2
  local active ok=0
  active=$(xdotool getactivewindow 2>/dev/null)
  [ "$active" = "$main" ] || { echo "  active window afterwards: $active (main $main)"; ok=1; }
  above "$main" || { echo "  main not stay-on-top afterwards"; ok=1; }
  xdotool windowactivate --sync "$z" 2>/dev/null
  sleep 0.2
  xdotool key Return # GTK ignores keys sent to a window directly
  wait $zp
  local got want
  got=$(od -An -tx1 <"$out" | tr -d ' \n')
  want=$(printf '%s\n' "$2" | od -An -tx1 | tr -d ' \n')
  [ "$got" = "$want" ] || { echo "  zenity received $got, expected $want"; ok=1; }
  return $ok
}

scenario_insertion() {
  start_main || return
  local g1 g2
  g1=$(title_of "select font from mj where ucs='U+9089' order by ivs limit 1")
  g2=$(title_of "select font from mj where ucs='U+20000' order by ivs limit 1")
  paste_once 9089 "$g1" && pass "double-click pasted 邉+selector into zenity; ours active and on top" \
    || fail "insertion of the U+9089 glyph"
  paste_once 20000 "$g2" && pass "double-click pasted U+20000+selector into zenity" \
    || fail "insertion of the U+20000 glyph"
  local rounds=${GLYVANT_PASTE_ROUNDS:-0} good=0
  for _ in $(seq "$rounds"); do paste_once 9089 "$g1" && good=$((good + 1)); done
  [ "$rounds" -gt 0 ] && echo "insertion rounds: $good of $rounds"
  wmctrl -i -c "$main"; wait $main_pid
}

scenario_variants() {
  start_main || return
  search 5B66
  sleep 0.5
  xdotool mousemove --window "$main" 150 132
  xdotool keydown shift keydown ctrl click 1 keyup ctrl keyup shift
  local v
  v=$(wait_window '^Tessro　異体字リスト$' 10) || { fail "variant window did not open"; return; }
  sleep 0.5
  check_dock() {
    local m vv
    read -r ml mt mw _ <<<"$(frame "$main")"
    read -r vl vt _ _ <<<"$(frame "$v")"
    # flush at the visible frame edge: nothing of the main window covered
    if [ $((vl - (ml + mw))) -ge -1 ] && [ $((vl - (ml + mw))) -le 1 ] && [ $((vt - mt)) -ge -1 ] && [ $((vt - mt)) -le 1 ]; then
      pass "variant window docked $1 (main $ml,$mt w$mw; variant $vl,$vt)"
    else
      fail "variant window not docked $1 (main $ml,$mt w$mw; variant $vl,$vt)"
      [ -n "${GLYVANT_E2E_DEBUG:-}" ] && { xwininfo -id "$v" | grep -E 'Abs|Rel'; xprop -id "$v" _NET_FRAME_EXTENTS; xwininfo -id "$main" | grep -E 'Abs|Rel'; xdotool getwindowgeometry "$v"; sleep 1; read -r vl vt _ _ <<<"$(frame "$v")"; echo "a second later: $vl,$vt"; }
    fi
  }
  check_dock "after opening"
  xdotool windowmove --sync "$main" 100 80 2>/dev/null
  sleep 0.7
  check_dock "after the main window moved"
  timeout 60 zenity --info --title=foreign --text=foreign >/dev/null 2>&1 &
  local zp=$!
  local z
  z=$(wait_window '^foreign$') && xdotool windowactivate --sync "$z" 2>/dev/null
  sleep 0.5
  local stack
  stack=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ',')
  local pv pz i=0
  for w in $stack; do
    [ $((w)) -eq $((v)) ] && pv=$i
    [ $((w)) -eq $((z)) ] && pz=$i
    i=$((i + 1))
  done
  [ -n "${pv:-}" ] && [ -n "${pz:-}" ] && [ "$pv" -gt "$pz" ] && pass "variant window stays above an activated window" \
    || fail "variant window below the activated window ($pv vs $pz)"
  kill $zp 2>/dev/null
  wmctrl -i -c "$main"; wait $main_pid
}

drag() { # window x1 y1 -> window x2 y2, in steps like a hand
  xdotool mousemove --window "$1" "$2" "$3" mousedown 1
  for _ in 1 2 3 4 5; do xdotool mousemove_relative -- 4 4; sleep 0.05; done
  xdotool mousemove --window "$4" "$5" "$6"; sleep 0.2
  xdotool mousemove --window "$4" $(($5 + 2)) $(($6 + 2)); sleep 0.2
  xdotool mouseup 1
}

scenario_drag() {
  start_main || return
  search 12
  local n
  n=$(title_of "select count(*) from mj where kakusu=12")
  wait_title "$main" "Glyvant　検索数 : $n 件" || { fail "stroke count 12 not listed"; return; }
  # a glyph dropped on the search box is searched for: its family replaces the list
  drag "$main" 232 132 "$main" 120 22
  sleep 1
  local t
  t=$(xdotool getwindowname "$main")
  [ "$t" != "Glyvant　検索数 : $n 件" ] && [[ "$t" == "Glyvant　検索数 : "* ]] \
    && pass "glyph dropped on the search box was searched ($t)" || fail "drop on the search box: '$t'"
  wmctrl -i -c "$main"; wait $main_pid
}

scenario_modifiers() {
  # Shift held with Enter and let go at once, while the processors are loaded
  # and the program is still busy with a large search typed just before: the
  # search must see the Shift of its own Enter (the radicals of 0: all).
  start_main || return
  local radicals rounds=${GLYVANT_MODIFIER_ROUNDS:-3} good=0 load=() t
  radicals=$(title_of "select count(*) from busyu")
  for _ in 1 2; do
    (while :; do :; done) &
    load+=($!)
    pids+=($!)
  done
  for r in $(seq "$rounds"); do
    search % # every reading: tens of thousands of rows to list
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type 0
    xdotool keydown shift key Return keyup shift
    if wait_title "$main" "Glyvant　検索数 : $radicals 件" 60; then
      good=$((good + 1))
    else
      echo "  round $r: '$(xdotool getwindowname "$main")'"
    fi
  done
  kill "${load[@]}" 2>/dev/null
  [ $good -eq "$rounds" ] && pass "Shift+Enter after a large search, processors loaded: the radical list $good of $rounds times" \
    || fail "Shift+Enter after a large search, processors loaded: the radical list only $good of $rounds times"
  wmctrl -i -c "$main"; wait $main_pid
}

scenario_displays() {
  # A start on another display shows a window there; it does not hand over
  # to the window on the first display.
  start_main || return
  Xvfb -displayfd 6 -screen 0 1024x768x24 -nolisten tcp 6>"$work/display2" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display2" ] && break; sleep 0.1; done
  local d2=":$(head -1 "$work/display2")" p2 w2=""
  (cd "$work/data" && DISPLAY=$d2 exec "$work/bin/glyvant") >"$work/second.log" 2>&1 &
  p2=$!
  pids+=($p2)
  for _ in $(seq 150); do
    w2=$(DISPLAY=$d2 xdotool search --onlyvisible --name '^Glyvant' 2>/dev/null | head -1)
    [ -n "$w2" ] && break
    kill -0 $p2 2>/dev/null || break
    sleep 0.1
  done
  if [ -n "$w2" ]; then
    pass "a start on a second display shows its own window there"
  else
    fail "a start on a second display showed nothing there (it ended: $(kill -0 $p2 2>/dev/null && echo no || echo yes))"
  fi
  kill $p2 2>/dev/null; wait $p2 2>/dev/null
  wmctrl -i -c "$main"; wait $main_pid
}

# The accessibility bus of a private session bus, for the scenarios that read
# the program as a screen reader does; Qt talks to it when it is there at start.
a11y_on() {
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "  no pyatspi: accessibility checks left out"; return 1; }
  local out
  out=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null) || return 1
  export DBUS_SESSION_BUS_ADDRESS=$(head -1 <<<"$out")
  pids+=($(tail -1 <<<"$out"))
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1
}
a11y_off() { unset DBUS_SESSION_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON; }
atspi() { timeout 30 /usr/bin/python3 "$here/atspi.py" "$@" 2>/dev/null; }
ini_value() { # section key -> value in the settings file
  iconv -f UTF-16LE -t UTF-8 <(tail -c +3 "$ini") | tr -d '\r' \
    | awk -v s="[$1]" -v k="$2" '/^\[/{on=($0==s)} on && index($0,k"=")==1 {print substr($0,length(k)+2)}'
}
clipboard_via_zenity() { # -> what Ctrl+V pastes into a text field
  local out="$work/clip.out" z
  timeout 30 zenity --entry --title=clip --text=clip >"$out" 2>/dev/null &
  local zp=$!
  z=$(wait_window '^clip$') || return 1
  xdotool windowactivate --sync "$z" 2>/dev/null; sleep 0.3
  xdotool key ctrl+v; sleep 0.2; xdotool key Return
  wait $zp
  cat "$out"
}

scenario_panel() {
  local bus=0
  a11y_on && bus=1
  start_main || return
  search 9089
  sleep 0.5
  # the second glyph of 邉, one with a selector
  xdotool mousemove --window "$main" 232 132 click 1
  sleep 0.3
  xdotool key ctrl+i
  local p
  p=$(wait_window '^字形情報$' 10) && pass "Ctrl+I opens the information panel" || { fail "no information panel"; return; }
  local mj
  mj=$(title_of "select MJcode from mj where ucs='U+9089' order by ivs limit 1 offset 1")
  if [ $bus -eq 1 ]; then
    local shown
    shown=$(atspi panel)
    value() { awk -F'\t' -v c="$1" '$1==c {print $2}' <<<"$shown"; }
    local row ucs ivs strokes koseki juki toki x0213 dkw bad=0
    IFS='|' read -r ucs ivs strokes <<<"$(title_of "select ucs, ivs, kakusu from mj where MJcode='$mj'")"
    IFS='|' read -r koseki juki toki x0213 dkw <<<"$(title_of "select koseki, juki, toki, x0213, daikanwa from mjinfo where MJcode='$mj'")"
    check() { # caption expected
      if [ -z "$2" ]; then
        [ -z "$(value "$1")" ] || { echo "  $1 shown as '$(value "$1")' but empty in the database"; bad=1; }
      else
        [ "$(value "$1")" = "$2" ] || { echo "  $1: panel '$(value "$1")', database '$2'"; bad=1; }
      fi
    }
    check "MJ文字図形名" "$mj"
    check "符号位置" "$ucs"
    check "異体字セレクタ" "U+${ivs#*_}"
    check "総画数" "$strokes"
    check "戸籍統一文字番号" "$koseki"
    check "住基ネット統一文字コード" "$juki"
    check "登記統一文字番号" "$toki"
    check "JIS X 0213" "$x0213"
    check "大漢和" "$dkw"
    check "同じ符号位置の字形" "$(title_of "select count(*) from mj where ucs='U+9089'")"
    [ $bad -eq 0 ] && pass "panel values of $mj agree with its rows in the database" \
      || fail "panel values of $mj disagree with the database"
    # the panel follows the selection
    xdotool windowactivate --sync "$main" 2>/dev/null
    xdotool mousemove --window "$main" 314 132 click 1
    sleep 0.5
    local next
    next=$(title_of "select MJcode from mj where ucs='U+9089' order by ivs limit 1 offset 2")
    atspi panel | awk -F'\t' -v m="$next" '$1=="MJ文字図形名" && $2==m {found=1} END {exit !found}' \
      && pass "panel follows the selection to $next" \
      || fail "panel did not follow the selection to $next"
  fi
  wmctrl -i -c "$main"; wait $main_pid
  [ "$(ini_value InfoPanel Open)" = 1 ] && pass "panel open state kept in [InfoPanel]" || fail "[InfoPanel] Open is '$(ini_value InfoPanel Open)'"
  a11y_off
}

scenario_keyboard() {
  local bus=0
  a11y_on && bus=1
  start_main || return
  xdotool windowactivate --sync "$main" 2>/dev/null
  # keyboard only from here: the search box has the focus at start
  xdotool key ctrl+a; xdotool type --delay 20 9089; xdotool key Return
  sleep 0.5
  xdotool key Tab Tab Tab Tab Tab Tab Right ctrl+c
  sleep 0.3
  local want
  want=$(title_of "select font from mj where ucs='U+9089' order by ivs limit 1 offset 1")
  if [ $bus -eq 1 ]; then
    atspi find "をクリップボードにコピーしました" >/dev/null && pass "the copy message appears" \
      || fail "no copy message in the accessibility tree"
    local first
    first=$(atspi cells | head -1)
    [[ "$first" =~ ^MJ[0-9]{6}\ U\+9089\ U\+E01[0-9A-F]{2}\ 邉\ [0-9]+画 ]] \
      && pass "a glyph cell is named by its MJ code ($first)" || fail "glyph cell named '$first'"
   fi
  xdotool key ctrl+plus
  sleep 0.3
  local size=""
  [ $bus -eq 1 ] && size=$(atspi cellsize)
  local got
  got=$(clipboard_via_zenity)
  [ "$got" = "$want" ] && pass "Tab to the grid, Right, Ctrl+C copied $want" || fail "keyboard copy gave '$got', expected '$want'"
  # the menu key, then the second entry: the glyph as references
  xdotool windowactivate --sync "$main" 2>/dev/null; sleep 0.3
  xdotool key Menu; sleep 0.5; xdotool key Down Return; sleep 0.3
  local refs
  refs=$(printf '&#x9089;&#x%s;' "$(title_of "select substr(ivs, 6) from mj where ucs='U+9089' order by ivs limit 1 offset 1")")
  got=$(clipboard_via_zenity)
  [ "$got" = "$refs" ] && pass "menu key, Down, Return copied the references $refs" \
    || fail "menu by keyboard gave '$got', expected '$refs'"
  wmctrl -i -c "$main"; wait $main_pid
  [ "$(ini_value Zoom GlyphCellSize)" = 94 ] && pass "Ctrl+plus zoomed to 94 px, kept in [Zoom]" \
    || fail "[Zoom] GlyphCellSize is '$(ini_value Zoom GlyphCellSize)'"
  start_main || return
  sleep 0.8
  if [ $bus -eq 1 ]; then
    local again
    again=$(atspi cellsize)
    [ -n "$size" ] && [ "$again" = "$size" ] && pass "zoom kept across a restart (cell $again)" \
      || fail "cell after restart '$again', before '$size'"
  fi
  wmctrl -i -c "$main"; wait $main_pid
  [ "$(ini_value Zoom GlyphCellSize)" = 94 ] && pass "zoom read back at the next start" || fail "zoom lost at restart"
  a11y_off
}

# Both windows and the panel wholly inside the screen at a scale and size.
inside_screen() { # window width height label
  local l t w h
  read -r l t w h <<<"$(frame "$1")"
  if [ "$l" -ge 0 ] && [ "$t" -ge 0 ] && [ $((l + w)) -le "$2" ] && [ $((t + h)) -le "$3" ]; then
    pass "$4 inside ${2}x$3 ($l,$t ${w}x$h)"
  else
    fail "$4 outside ${2}x$3 ($l,$t ${w}x$h)"
  fi
}
scenario_scaling() {
  local saved_display=$DISPLAY size scale
  for setting in "1280x1024 1.5" "1280x1024 2" "1024x768 1" "1024x768 1.5"; do
    read -r size scale <<<"$setting"
    Xvfb -displayfd 6 -screen 0 "${size}x24" -nolisten tcp 6>"$work/display2" 2>/dev/null &
    local xp=$!
    pids+=($xp)
    for _ in $(seq 100); do [ -s "$work/display2" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -1 "$work/display2")"
    openbox >/dev/null 2>&1 &
    local op=$!
    pids+=($op)
    for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
    # a saved position far outside the screen is brought inside
    printf '[MainForm]\r\nLeft=5000\r\nTop=4000\r\nHeight=554\r\nText=5B66\r\n' | iconv -f UTF-8 -t UTF-16LE \
      | { printf '\xff\xfe'; cat; } >"$ini"
    QT_SCALE_FACTOR=$scale start_main || { export DISPLAY=$saved_display; continue; }
    sleep 1
    xdotool windowactivate --sync "$main" 2>/dev/null
    xdotool key Return # searches 5B66: 学 and 學
    sleep 0.5
    local gx gy
    gx=$(awk -v s="$scale" 'BEGIN{print int(150*s)}'); gy=$(awk -v s="$scale" 'BEGIN{print int(132*s)}')
    xdotool mousemove --window "$main" "$gx" "$gy"
    xdotool keydown shift keydown ctrl click 1 keyup ctrl keyup shift
    local v
    v=$(wait_window '^Tessro　異体字リスト$' 10)
    xdotool key ctrl+i
    local p
    p=$(wait_window '^字形情報$' 10)
    sleep 1
    local w=${size%x*} h=${size#*x}
    inside_screen "$main" "$w" "$h" "main window at scale $scale"
    [ -n "$v" ] && inside_screen "$v" "$w" "$h" "variant window at scale $scale" || fail "no variant window at $setting"
    [ -n "$p" ] && inside_screen "$p" "$w" "$h" "information panel at scale $scale" || fail "no panel at $setting"
    wmctrl -i -c "$main"; wait $main_pid
    kill $op $xp 2>/dev/null
    export DISPLAY=$saved_display
  done
  rm -f "$ini"
}

for s in "${scenarios[@]}"; do
  echo "== $s"
  "scenario_$s"
done
[ $failures -eq 0 ] && echo "all end-to-end checks passed" || echo "$failures end-to-end checks failed"
exit $((failures > 0))
