#!/usr/bin/env bash
# Keyboard only: search, Tab to the grid, copy; the menu key; the zoom, kept
# across a restart; the cells named for a screen reader.
. "$(dirname "$0")/lib.sh"

bus=0
a11y_on && bus=1
start_main || finish
activate "$main"
# the search box has the focus at start
xdotool key ctrl+a; xdotool type --delay 20 9089; xdotool key Return
wait_title "$main" "$(family_title U+9089)" || fail "9089 not listed: '$(xdotool getwindowname "$main")'"
# search box, the pen, 検索, 変体仮名, 最前面, the two copy buttons, the record list, the glyph grid
xdotool key Tab Tab Tab Tab Tab Tab Tab Tab Right ctrl+c
want=$(title_of "select font from mj where ucs='U+9089' order by ivs limit 1 offset 1")
if [ $bus -eq 1 ]; then
  atspi find "をクリップボードにコピーしました" >/dev/null && pass "the copy message appears" \
    || fail "no copy message in the accessibility tree"
  first=$(atspi cells | head -1)
  [[ "$first" =~ ^MJ[0-9]{6}\ U\+9089\ U\+E01[0-9A-F]{2}\ 邉\ [0-9]+画 ]] \
    && pass "a glyph cell is named by its MJ code ($first)" || fail "glyph cell named '$first'"
fi
clipboard_is "$want" && pass "Tab to the grid, Right, Ctrl+C copied $want" || fail "keyboard copy did not give $want"

size=""
if [ $bus -eq 1 ]; then
  before=$(atspi cellsize)
  activate "$main"
  xdotool key ctrl+plus
  wait_until 15 eval 'size=$(atspi cellsize); [ -n "$size" ] && [ "$size" != "$before" ]' \
    || fail "Ctrl+plus did not change the cell size ($before)"
else
  activate "$main"
  xdotool key ctrl+plus
fi

# the menu key, then the second entry: the glyph as references
windows_of_program() { xdotool search --onlyvisible --pid "$main_pid" 2>/dev/null | wc -l; }
activate "$main"
shown=$(windows_of_program)
xdotool key Menu
wait_until 10 eval '[ "$(windows_of_program)" -gt "$shown" ]' || fail "the menu key opened no menu"
xdotool key Down Return
refs=$(printf '&#x9089;&#x%s;' "$(title_of "select substr(ivs, 6) from mj where ucs='U+9089' order by ivs limit 1 offset 1")")
clipboard_is "$refs" && pass "menu key, Down, Return copied the references $refs" \
  || fail "menu by keyboard did not give $refs"
close_main
[ "$(ini_value Zoom GlyphCellSize)" = 94 ] && pass "Ctrl+plus zoomed to 94 px, kept in [Zoom]" \
  || fail "[Zoom] GlyphCellSize is '$(ini_value Zoom GlyphCellSize)'"
start_main || finish
if [ $bus -eq 1 ]; then
  wait_until 15 eval 'again=$(atspi cellsize); [ -n "$again" ] && [ "$again" = "$size" ]'
  [ -n "$size" ] && [ "$again" = "$size" ] && pass "zoom kept across a restart (cell $again)" \
    || fail "cell after restart '$again', before '$size'"
fi
close_main
[ "$(ini_value Zoom GlyphCellSize)" = 94 ] && pass "zoom read back at the next start" || fail "zoom lost at restart"
finish
