#!/usr/bin/env bash
# The composing line: 渡 and the register's 邉 (MJ026190, U+9089 U+E010F)
# found by two searches, each added with Ctrl+J, then the whole line inserted
# with Ctrl+Shift+J into the text field of the program used before, in one
# insertion: exactly those code points. The line and the glyphs used are
# kept in the settings file at close and come back at the next start.
. "$(dirname "$0")/lib.sh"

expected=$(printf '\xe6\xb8\xa1\xe9\x82\x89\xf3\xa0\x84\x8f') # U+6E21 U+9089 U+E010F

start_main || finish
start_target field || finish
search_family 6E21 U+6E21 || finish
xdotool key --clearmodifiers ctrl+j
search_family MJ026190 U+9089 || finish
xdotool key --clearmodifiers ctrl+j
xdotool key --clearmodifiers ctrl+shift+j
if wait_until 15 target_has "$expected"; then
  pass "渡 + 邉 U+9089 U+E010F inserted into another program's field in one insertion, byte for byte"
else
  fail "the field holds '$(tail -n 1 "$target_out" | od -An -tx1 | tr -d '\n')', expected $(printf %s "$expected" | od -An -tx1 | tr -d '\n')"
fi
# One insertion: the field changed once, from empty to the whole line.
[ "$(grep -c . "$target_out")" -eq 1 ] && pass "the field changed once" \
  || fail "the field changed $(grep -c . "$target_out") times: $(tr '\n' ' ' <"$target_out")"
wait_until 10 active_is "$main" || fail "ours not active again after the insertion"
stop_target

# A copy of the line: plain targets get the same characters; the rich-text
# form names the glyph font as installed and Japanese.
activate "$main" || fail "main could not be activated"
xdotool mousemove --window "$main" 60 66 click 1
xdotool key --clearmodifiers ctrl+c
wait_until 10 eval '"$paste_target" --show-html 2>/dev/null | grep -q "lang=\"ja\""' \
  || fail "no rich-text form with lang=\"ja\" on the clipboard: '$("$paste_target" --show-html 2>/dev/null)'"
html=$("$paste_target" --show-html 2>/dev/null)
family=$(grep -o "font-family:'[^']*'" <<<"$html")
grep -q "font-family:'\(IPAmj明朝\|IPAmjMincho\)'" <<<"$html" && grep -qF "$expected</span>" <<<"$html" \
  && pass "the copy's rich-text form sets the same characters in the installed font ($family), marked Japanese" \
  || fail "the rich-text form: $html"
clipboard_is "$expected" && pass "a plain-text paste of the copy gives the same bytes" || fail "the plain-text copy"
close_main

[ "$(ini_value ComposeLine Glyphs)" = "6E21 9089+E010F" ] && pass "the line is kept in [ComposeLine]" \
  || fail "[ComposeLine] Glyphs='$(ini_value ComposeLine Glyphs)'"
[ "$(ini_value History Recent)" = "9089+E010F 6E21" ] && pass "the glyphs added are kept in [History], most recent first" \
  || fail "[History] Recent='$(ini_value History Recent)'"

# The next start shows the line again and inserts it as it was.
start_main || finish
start_target again || finish
activate "$main" || fail "main could not be activated"
xdotool key --clearmodifiers ctrl+shift+j
wait_until 15 target_has "$expected" && pass "after a restart the line inserts the same bytes" \
  || fail "after a restart the field holds '$(tail -n 1 "$target_out")'"
stop_target
close_main
finish
