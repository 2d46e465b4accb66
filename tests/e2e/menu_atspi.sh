#!/usr/bin/env bash
# A screen reader finds the open context menu of a glyph and its entries in
# the application's accessibility tree (AT-SPI), as it finds the cells.
# usage: menu_atspi.sh PROGRAM DATABASE   exit 0 pass, 1 fail, 77 skipped
set -uo pipefail
program=$(readlink -f "$1") database=$(readlink -f "$2") here=$(dirname "$(readlink -f "$0")")
for tool in Xvfb openbox xdotool xprop dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || { echo "missing $tool: skipped"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "no pyatspi: skipped"; exit 77; }
[ -f "$database" ] || { echo "no database $database: skipped"; exit 77; }
work=$(mktemp -d) pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
until_true() { local end=$((SECONDS + $1)); shift; until "$@"; do [ $SECONDS -ge $end ] && return 1; sleep 0.1; done; }
has_window() { [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)" ]; }

Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" 2>/dev/null &
pids+=($!)
until_true 30 test -s "$work/display" || { echo "FAIL: no X server"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
until_true 30 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' || { echo "FAIL: no window manager"; exit 1; }
out=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || { echo "no session bus: skipped"; exit 77; }
export DBUS_SESSION_BUS_ADDRESS=$(head -1 <<<"$out")
pids+=($(tail -1 <<<"$out"))
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1
mkdir -m 700 "$work/run"
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" "$program" --database "$database" \
  >"$work/log" 2>&1 &
pids+=($!)
until_true 60 has_window '^Glyvant' || { echo "FAIL: no main window"; exit 1; }
main=$(xdotool search --onlyvisible --name '^Glyvant' | head -1)
xdotool windowactivate --sync "$main" 2>/dev/null
xdotool key Return # the box holds 9089: the glyphs of 邉
until_true 30 sh -c "xdotool getwindowname $main | grep -q '検索数 : 16'" || { echo "FAIL: 9089 not searched"; exit 1; }
xdotool mousemove --window "$main" 232 132 click 3
entries=$(timeout 30 /usr/bin/python3 "$here/atspi.py" menu 2>&1)
n=$(grep -c . <<<"$entries")
xdotool key Escape
if [ "$n" -ge 14 ] && grep -q '^選択文字をコピー' <<<"$entries"; then
  echo "ok: the open menu and its $n entries are in the accessibility tree"
  exit 0
fi
echo "FAIL: the accessibility tree shows no open menu with its entries: $entries"
exit 1
