#!/usr/bin/env bash
# A screen reader finds the open context menu of a glyph and its entries in
# the application's accessibility tree (AT-SPI), as it finds the cells.
. "$(dirname "$0")/lib.sh"

command -v dbus-daemon >/dev/null || { echo "missing dbus-daemon: skipped"; exit 77; }
a11y_on || { echo "no accessibility bus: skipped"; exit 77; }
start_main || finish
search_family 9089 U+9089 || finish
activate "$main"
xdotool mousemove --window "$main" 232 132 click 3
entries=$(atspi menu) # it waits for the menu to open
xdotool key Escape
if grep -q '^選択文字をコピー' <<<"$entries" && [ "$(grep -c . <<<"$entries")" -ge 14 ]; then
  pass "the open menu and its $(grep -c . <<<"$entries") entries are in the accessibility tree"
else
  fail "the accessibility tree shows no open menu with its entries: $entries"
fi
close_main
finish
