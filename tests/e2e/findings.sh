#!/usr/bin/env bash
# The searches beside the one typed: a hiragana reading lists its own glyphs
# and F3 runs the katakana one the line over the grid offers; a number found
# as a code point offers its 大漢和 reading the same way; full forms find
# side forms (水可: 河); a name lists the family of each character.
. "$(dirname "$0")/lib.sh"

counted() { echo "Glyvant　検索数 : $1 件"; }
start_main || finish

hira=$(title_of "select count(*) from mj where yomi like '%・ほう・%'")
kata=$(title_of "select count(*) from mj where yomi like '%・ホウ・%'")
search ほう
if wait_title "$main" "$(counted "$hira")" 30; then
  xdotool key F3
  wait_title "$main" "$(counted "$kata")" 30 && pass "ほう lists $hira, F3 the $kata of ホウ" \
    || fail "F3 after ほう: '$(xdotool getwindowname "$main")', expected $kata"
else
  fail "ほう: '$(xdotool getwindowname "$main")', expected $hira"
fi

daikanwa=$(title_of "select count(*) from mjinfo where daikanwa='4888'")
search_family 4888 U+4888 && {
  xdotool key F3
  wait_title "$main" "$(counted "$daikanwa")" 30 && pass "4888: U+4888's family, F3 the $daikanwa glyphs of 大漢和 4888" \
    || fail "F3 after 4888: '$(xdotool getwindowname "$main")', expected $daikanwa"
}

search_listed 水可 && pass "水可 lists '$(xdotool getwindowname "$main")'"
close_main
finish
