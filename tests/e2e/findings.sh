#!/usr/bin/env bash
# The searches beside the one typed: a hiragana reading lists its own glyphs
# and F3 runs the katakana one the line over the grid offers; a number found
# as a code point offers its 大漢和 reading the same way; full forms find
# side forms (水可: 河, one key from the name reading); a name lists the family
# of each character.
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

# 水可 reads as a name first (the families of 水 and 可); F3 lists the
# characters holding both.
if search_listed 水可; then
  named=$(xdotool getwindowname "$main")
  xdotool key F3
  wait_until 30 title_changed "$named" && pass "水可 lists '$named', F3 '$(xdotool getwindowname "$main")'" \
    || fail "F3 after 水可 left '$named'"
fi
close_main
finish
