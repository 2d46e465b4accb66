# Shared by the end-to-end scenarios: the real program in a real X server
# with a real window manager, each scenario on a display of its own.
# A scenario file sources this with PROGRAM DATABASE [PASTE_TARGET [ICONS]]
# as its arguments (ICONS: the folder of the rendered hicolor icon sizes),
# runs its checks and ends with `finish`.
# shellcheck shell=bash
set -uo pipefail
program=$1 database=$2 paste_target=${3:-} icons=${4:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../../scripts/xdisplay.sh"

for tool in Xvfb openbox xdotool xprop xwininfo wmctrl sqlite3 iconv; do
  command -v "$tool" >/dev/null || { echo "missing $tool: end-to-end checks skipped"; exit 77; }
done
[ -f "$database" ] || { echo "no database at $database: end-to-end checks skipped"; exit 77; }

work=$(mktemp -d)
pids=()
cleanup() {
  stop_pids "${pids[@]}"
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
finish() {
  [ $failures -eq 0 ] && echo "all checks passed" || echo "$failures checks failed"
  exit $((failures > 0))
}
rig_error() { echo "FAIL: $*"; exit 1; }

# GLYVANT_E2E_SCREEN (WIDTHxHEIGHT) in the environment: another screen size.
start_display "$work" "${GLYVANT_E2E_SCREEN:-1280x1024}" || rig_error "no display for the checks"
export HOME="$work/home" && mkdir -p "$HOME"

# The program file in a folder of its own: its settings file lands beside it.
mkdir -p "$work/bin" "$work/data" "$work/empty"
cp "$program" "$work/bin/glyvant"
ln -s "$(readlink -f "$database")" "$work/data/IPAmj.db3"
ini="$work/bin/glyvant.ini"
# The icon theme holds our icon, as when installed: setting the window icon is
# the last thing the program does after its first paint.
use_built_icons "$work" "$icons" || icons=""

title_of() { sqlite3 "$database" "$1"; }
family_title() { # code point as in the ucs column -> the title that counts its family
  echo "Glyvant　検索数 : $(title_of "select count(*) from mj where ucs='$1'") 件"
}

visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
wait_window() { # name-regex [seconds] -> window id
  local pattern=$1 w
  wait_until "${2:-30}" eval 'w=$(visible_window "$pattern"); [ -n "$w" ]' || return 1
  echo "$w"
}
title_is() { [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ]; }
wait_title() { # window title [seconds]
  wait_until "${3:-30}" title_is "$1" "$2"
}
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
activate() { # window: activated and confirmed, or 1
  xdotool windowactivate "$1" 2>/dev/null
  wait_until 10 active_is "$1"
}
frame() { # window -> "left top width height" of its frame
  local info ax ay w h ext l r t b
  info=$(xwininfo -id "$1")
  ax=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info"); ay=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info"); h=$(sed -n 's/.*Height: *//p' <<<"$info")
  ext=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r l r t b <<<"${ext:-0,0,0,0}"
  # the client's absolute corner less the frame's extents
  echo "$((ax - l)) $((ay - t)) $((w + l + r)) $((h + t + b))"
}
# The window manager places and frames a new window in steps: the frame is
# settled once the frame extents are known and two reads a tenth apart agree.
frame_settled() {
  local a b
  xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= ' || return 1
  a=$(frame "$1"); sleep 0.1; b=$(frame "$1")
  [ "$a" = "$b" ]
}
wait_frame() { wait_until "${2:-10}" frame_settled "$1"; }
above() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }

start_main() { # [SECONDS]: how long the window may take to appear (30)
  (cd "$work/data" && exec "$work/bin/glyvant") >"$work/main.log" 2>&1 &
  main_pid=$!
  pids+=($main_pid)
  main=$(wait_window '^Glyvant' "${1:-30}") || { fail "main window did not appear: $(tr '\n' ' ' <"$work/main.log")"; return 1; }
  # what the program does after its first paint: the window icon comes last
  if [ -d "$icons" ]; then
    wait_until "${1:-30}" eval 'xprop -id "$main" _NET_WM_ICON 2>/dev/null | grep -q "= "' \
      || fail "the window icon was never set"
  fi
}
# Closes the main window as the window manager's close button does and waits
# for the program to end; a program that does not end is stopped and failed.
close_main() {
  wmctrl -i -c "$main"
  if ! wait_gone 30 "$main_pid"; then
    fail "the program did not end within 30 s of closing its window"
    stop_pids "$main_pid"
  fi
}
# Text beyond ASCII goes in by the clipboard: xdotool types such a character
# by remapping a key for a moment, which a busy program may read too late.
offer_pid=""
paste_text() { # text
  [ -x "$paste_target" ] || { xdotool type --delay 20 "$1"; return; }
  [ -n "$offer_pid" ] && stop_pids "$offer_pid"
  local out="$work/offer.out"
  : >"$out"
  "$paste_target" --offer "$1" >"$out" 2>/dev/null &
  offer_pid=$!
  pids+=($offer_pid)
  wait_until 10 grep -q offered "$out" || fail "the clipboard was not offered '$1'"
  xdotool key ctrl+v
}
search() { # text: typed into the search box, then Enter
  activate "$main"
  xdotool mousemove --window "$main" 120 22 click --repeat 3 1
  xdotool key --clearmodifiers ctrl+a BackSpace
  if [ -n "$(printf %s "$1" | LC_ALL=C tr -d '\000-\177')" ]; then
    paste_text "$1"
  else
    xdotool type --delay 20 "$1"
  fi
  xdotool key Return
}
search_family() { # text, code point in the ucs column: 1 when the family is not listed
  search "$1"
  wait_title "$main" "$(family_title "$2")" \
    || { fail "after $1: '$(xdotool getwindowname "$main")', expected $(family_title "$2")"; return 1; }
}

title_changed() { local t; t=$(xdotool getwindowname "$main" 2>/dev/null); [ "$t" != "$1" ] && [[ "$t" == "Glyvant　検索数 : "* ]]; }
search_listed() { # text: 1 when the title does not change to another count
  local before
  before=$(xdotool getwindowname "$main" 2>/dev/null)
  search "$1"
  wait_until 30 title_changed "$before" || { fail "after $1 the title stayed '$before'"; return 1; }
}

ini_value() { # section key -> value in the settings file
  iconv -f UTF-16LE -t UTF-8 <(tail -c +3 "$ini") | tr -d '\r' \
    | awk -v s="[$1]" -v k="$2" '/^\[/{on=($0==s)} on && index($0,k"=")==1 {print substr($0,length(k)+2)}'
}

# A text field of another program (a small Qt program that writes out its
# text whenever it changes): started, activated, its window id in $target.
start_target() { # title
  [ -x "$paste_target" ] || { fail "no paste target program"; return 1; }
  target_out="$work/target-$1.out"
  : >"$target_out"
  "$paste_target" "$1" >"$target_out" 2>/dev/null &
  target_pid=$!
  pids+=($target_pid)
  target=$(wait_window "^$1\$") || { fail "the target window $1 did not appear"; return 1; }
  activate "$target" || { fail "the target window $1 could not be activated"; return 1; }
}
target_has() { [ "$(tail -n 1 "$target_out")" = "$1" ]; }
stop_target() { stop_pids "$target_pid"; }
# What Ctrl+V pastes from the clipboard into another program's text field.
clipboard_is() { # expected -> 0 when a paste gives exactly it
  start_target clip || return 1
  xdotool key ctrl+v
  wait_until 10 target_has "$1"
  local rc=$?
  [ $rc -eq 0 ] || echo "  the clipboard pasted '$(tail -n 1 "$target_out")'"
  stop_target
  return $rc
}

# The accessibility bus of a private session bus, for the checks that read
# the program as a screen reader does; Qt talks to it when it is there at start.
a11y_on() {
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "  no pyatspi: accessibility checks left out"; return 1; }
  local out
  out=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null) || return 1
  export DBUS_SESSION_BUS_ADDRESS=$(head -1 <<<"$out")
  pids+=($(tail -1 <<<"$out"))
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  timeout 30 dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1
}
atspi() { timeout 30 /usr/bin/python3 "$here/atspi.py" "$@" 2>/dev/null; }
