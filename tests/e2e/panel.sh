#!/usr/bin/env bash
# The information panel: opened by Ctrl+I, its values those of the glyph's rows
# in the database, following the selection, its open state kept.
. "$(dirname "$0")/lib.sh"

bus=0
a11y_on && bus=1
start_main || finish
search_family 9089 U+9089 || finish
# the second glyph of 邉, one with a selector
xdotool mousemove --window "$main" 232 132 click 1
xdotool key ctrl+i
p=$(wait_window '^字形情報$') && pass "Ctrl+I opens the information panel" || { fail "no information panel"; finish; }
mj=$(title_of "select MJcode from mj where ucs='U+9089' order by ivs limit 1 offset 1")
panel_shows() { atspi panel | awk -F'\t' -v m="$1" '$1=="MJ文字図形名" && $2==m {found=1} END {exit !found}'; }
if [ $bus -eq 1 ]; then
  wait_until 30 panel_shows "$mj" || fail "the panel never showed $mj"
  shown=$(atspi panel)
  value() { awk -F'\t' -v c="$1" '$1==c {print $2}' <<<"$shown"; }
  bad=0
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
  activate "$main"
  xdotool mousemove --window "$main" 314 132 click 1
  next=$(title_of "select MJcode from mj where ucs='U+9089' order by ivs limit 1 offset 2")
  wait_until 15 panel_shows "$next" && pass "panel follows the selection to $next" \
    || fail "panel did not follow the selection to $next"
fi
close_main
[ "$(ini_value InfoPanel Open)" = 1 ] && pass "panel open state kept in [InfoPanel]" || fail "[InfoPanel] Open is '$(ini_value InfoPanel Open)'"
finish
