#!/usr/bin/env bash
# Start-up: the missing database, the first start, the hand-over of a second
# start, a search, and the settings file written at close and read back.
. "$(dirname "$0")/lib.sh"

# Without the database: the message box, a failing exit status, the places
# looked in on stderr, no settings file (data folders of its own, so that an
# installed database cannot answer).
(cd "$work/empty" && XDG_DATA_HOME="$work/xdg-data-home" XDG_DATA_DIRS="$work/xdg-data" exec "$work/bin/glyvant") \
  >/dev/null 2>"$work/missing.err" &
p=$!
pids+=($p)
if box=$(wait_window '^起動失敗$'); then
  pass "missing database: message box 起動失敗"
  activate "$box"; xdotool key Return
else
  fail "missing database: no message box"
fi
if wait_gone 30 $p; then
  wait $p; rc=$?
  [ $rc -eq 1 ] && pass "missing database: exit status 1" || fail "missing database: exit status $rc"
else
  fail "missing database: the program did not end after its message box"
  stop_pids $p
fi
grep -q "データベースのファイルが見つかりません． " "$work/missing.err" && grep -qx "$work/empty/IPAmj.db3" "$work/missing.err" \
  && grep -qx "$work/xdg-data/glyvant/IPAmj.db3" "$work/missing.err" \
  && pass "missing database: message and places looked in on stderr" \
  || fail "missing database: stderr '$(cat "$work/missing.err")'"
[ ! -e "$ini" ] && pass "missing database: no settings file" || fail "missing database: settings file created"

start_main || finish
n=$(title_of "select count(*) from mj where ucs=(select ucs from mj order by ucsnum, ivs limit 1)")
wait_title "$main" "Glyvant　検索数 : $n 件" && pass "title counts the first record's family ($n)" \
  || fail "title is '$(xdotool getwindowname "$main")'"
above "$main" && pass "starts stay-on-top" || fail "not stay-on-top at start"
placed_first() {
  read -r cl ct cw ch <<<"$(frame "$main")"
  [ "$cl" -eq $(((1280 - cw) / 2)) ] && [ "$ct" -eq $(((1024 - 554) / 2)) ] && [ "$ch" -eq 554 ]
}
wait_until 10 placed_first && pass "first start: 554 high and centred ($cl,$ct)" \
  || fail "first start placed at $cl,$ct ${cw}x$ch"

# a second start hands over to the running one, restoring it
xdotool windowminimize --sync "$main" 2>/dev/null
(cd "$work/data" && timeout 30 "$work/bin/glyvant") >/dev/null 2>&1
rc2=$?
[ $rc2 -eq 0 ] && pass "second start exits 0" || fail "second start exit status $rc2"
count=$(xdotool search --onlyvisible --name '^Glyvant' | wc -l)
[ "$count" -eq 1 ] && pass "one main window after the second start" || fail "$count main windows"
restored() { ! xprop -id "$main" _NET_WM_STATE | grep -q HIDDEN; }
wait_until 10 restored && pass "running window restored" || fail "running window still minimised"

search_family 9089 U+9089 && pass "9089 + Enter lists the U+9089 family"

# close writes the settings file
close_main
if [ -f "$ini" ] && [ "$(head -c 2 "$ini" | od -An -tx1 | tr -d ' ')" = "fffe" ]; then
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
saved() { iconv -f UTF-16LE -t UTF-8 <(tail -c +3 "$ini") | tr -d '\r' | grep -E '^(Left|Top|Height)=' | tr '\n' ' '; }
before=$(saved)
start_main || finish
restored_at() { read -r fl ft fw fh <<<"$(frame "$main")"; [ "$before" = "Left=$fl Top=$ft Height=$fh " ]; }
wait_until 10 restored_at
close_main
after=$(saved)
if [ "$before" = "$after" ] && [ "$before" = "Left=$fl Top=$ft Height=$fh " ]; then
  pass "restart restores the frame ($before)"
else
  fail "restart moved the window: saved '$before', shown at $fl,$ft h$fh, saved again '$after'"
fi
finish
