#!/usr/bin/env bash
# Insertion never types into a window the user did not come from: when the
# window below ours does not become active (here: the window manager is
# stopped, so no activation request is answered), nothing is typed anywhere,
# the text stays on the clipboard and the program says so. With the window
# manager answering, the same double-click pastes into that window.
# Then the rule of a Wayland session, where the X server is Xwayland and sees
# only the X windows: the previous window is the X window active before
# ours; when no X window was (a Wayland window had the focus: the active
# window is none), nothing is typed, although an X window lies below ours.
# usage: insertion_safety.sh PROGRAM DATABASE; exit 0 pass, 1 fail, 77 skip
set -uo pipefail
program=$(readlink -f "$1") database=$(readlink -f "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

for tool in Xvfb openbox xdotool xprop zenity sqlite3; do
  command -v "$tool" >/dev/null || { echo "missing $tool: skipped"; exit 77; }
done
[ -f "$database" ] || { echo "no database at $database: skipped"; exit 77; }

work=$(mktemp -d)
pids=()
wm_stopped=""
cleanup() {
  [ -n "$wm_stopped" ] && kill -CONT "$wm_stopped" 2>/dev/null
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

. "$here/../../scripts/xdisplay.sh"
start_display "$work" || exit 1
# The window manager again, without mouse bindings: a stopped one would
# otherwise hold every click in its focus grab.
wm_check() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*# //p'; }
first_wm=$(wm_check)
cat >"$work/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc"><mouse></mouse><keyboard></keyboard></openbox_config>
XML
openbox --replace --config-file "$work/rc.xml" >/dev/null 2>&1 &
wm=$!
pids+=($wm)
export HOME="$work/home" && mkdir -p "$HOME"
mkdir -p "$work/bin"
cp "$program" "$work/bin/glyvant"

wait_for() { # seconds command... -> 0 once the command succeeds
  local end=$((SECONDS + $1)); shift
  until "$@"; do [ $SECONDS -lt $end ] || return 1; sleep 0.1; done
}
wm_replaced() { local now; now=$(wm_check); [ -n "$now" ] && [ "$now" != "$first_wm" ]; }
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
wait_window() { # name-regex -> window id
  local end=$((SECONDS + 15)) w
  while [ $SECONDS -lt $end ]; do
    w=$(window_named "$1")
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
active_is() { [ "$(printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p' | cut -d, -f1)")" = "$1" ]; }
entry() { # title -> starts a text field that prints what it holds on Return
  timeout 120 zenity --entry --title="$1" --text="$1" >"$work/$1.out" 2>/dev/null &
  pids+=($!)
  eval "${1}_pid=$!"
}
ended() { ! kill -0 "$1" 2>/dev/null; }
received() { # title -> what the field held, once it was closed with Return
  local w pid_var="${1}_pid"
  w=$(window_named "^$1\$") || return 1
  xdotool windowactivate --sync "$w" 2>/dev/null
  wait_for 5 active_is "$w"
  xdotool key Return # GTK ignores keys sent to a window directly
  wait_for 10 ended "${!pid_var}"
  cat "$work/$1.out"
}
wait_for 10 wm_replaced || { fail "the window manager was not replaced"; exit 1; }
logged() { grep -q "^glyvant.platform: insertion: " "$work/main.log"; }

# Oldest first: "wrong" lies below "target", which lies below ours.
entry wrong;  wrong=$(wait_window '^wrong$') || { fail "no field 'wrong'"; exit 1; }
entry target; target=$(wait_window '^target$') || { fail "no field 'target'"; exit 1; }
xdotool windowactivate --sync "$target" 2>/dev/null

(cd "$work" && exec "$work/bin/glyvant" --database "$database") >"$work/main.log" 2>&1 &
main_pid=$!
pids+=($main_pid)
main=$(wait_window "^Glyvant") || { fail "main window did not appear: $(cat "$work/main.log")"; exit 1; }
glyph=$(sqlite3 "$database" "select font from mj where ucs='U+9089' order by ivs limit 1")
n=$(sqlite3 "$database" "select count(*) from mj where ucs='U+9089'")
xdotool windowactivate --sync "$main" 2>/dev/null
xdotool mousemove --window "$main" 120 22 click --repeat 3 1
xdotool key --clearmodifiers ctrl+a BackSpace
xdotool type --delay 20 9089
xdotool key Return
wait_for 10 eval '[ "$(xdotool getwindowname "$main")" = "Glyvant　検索数 : $n 件" ]' \
  || { fail "9089 did not list the U+9089 family: '$(xdotool getwindowname "$main")'"; exit 1; }

# The stacking order the insertion reads: ours on top, then target, then wrong.
stack=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ' ' | tr ',' '\n' | while read -r w; do printf '%d\n' "$w"; done)
order=$(grep -xE "$main|$target|$wrong" <<<"$stack" | tr '\n' ' ')
[ "$order" = "$wrong $target $main " ] || { fail "stacking order is '$order', wanted '$wrong $target $main '"; exit 1; }
wait_for 5 active_is "$main" || { fail "ours did not become active"; exit 1; }

# The window manager stops answering; the keyboard focus goes to "wrong",
# where keys typed without a confirmed target would land.
kill -STOP "$wm" && wm_stopped=$wm
xdotool windowfocus --sync "$wrong" 2>/dev/null
xdotool mousemove --window "$main" 150 132 click --repeat 2 --delay 60 1
wait_for 10 logged || fail "the insertion never ended"
kill -CONT "$wm" && wm_stopped=""
grep -q "insertion: not pasted: the previous window did not become active" "$work/main.log" \
  && pass "the window below never became active: not pasted, and said so" \
  || fail "insertion outcome: '$(grep "^glyvant.platform: insertion: " "$work/main.log")'"
grep -q "insertion: pasted" "$work/main.log" && fail "a paste was reported"

got_wrong=$(received wrong)
got_target=$(received target)
[ -z "$got_wrong" ] && pass "nothing typed into the window that had the keyboard focus" \
  || fail "typed into the window that had the focus: '$got_wrong'"
[ -z "$got_target" ] && pass "nothing typed into the window below" || fail "typed into the window below: '$got_target'"

# The text is on the clipboard: Ctrl+V in a new field brings it.
entry clip; clip=$(wait_window '^clip$') || fail "no field 'clip'"
xdotool windowactivate --sync "$clip" 2>/dev/null
wait_for 5 active_is "$clip"
xdotool key --clearmodifiers ctrl+v
got_clip=$(received clip)
[ "$got_clip" = "$glyph" ] && pass "the glyph stays on the clipboard" || fail "clipboard holds '$got_clip', wanted '$glyph'"

# The window manager answering again, the same double-click pastes into the window below.
: >"$work/main.log.before"; cp "$work/main.log" "$work/main.log.before"
entry target2; target2=$(wait_window '^target2$') || fail "no field 'target2'"
xdotool windowactivate --sync "$target2" 2>/dev/null
wait_for 5 active_is "$target2"
xdotool windowactivate --sync "$main" 2>/dev/null
wait_for 5 active_is "$main"
xdotool mousemove --window "$main" 150 132 click --repeat 2 --delay 60 1
wait_for 10 eval '[ "$(grep -c "^glyvant.platform: insertion: " "$work/main.log")" -gt "$(grep -c "^glyvant.platform: insertion: " "$work/main.log.before")" ]' \
  || fail "the second insertion never ended"
wait_for 5 active_is "$main"
got_target2=$(received target2)
[ "$got_target2" = "$glyph" ] && pass "with the window manager answering, the glyph is pasted into the window below" \
  || fail "the window below received '$got_target2', wanted '$glyph' ($(grep "^glyvant.platform: insertion: " "$work/main.log" | tail -1))"

kill "$main_pid" 2>/dev/null
wait "$main_pid" 2>/dev/null

# A Wayland session as far as the program can tell; its X display is this one;
# no desktop portal (no session bus) to reach a Wayland window through.
(cd "$work" && WAYLAND_DISPLAY=wayland-absent XDG_SESSION_TYPE=wayland DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent exec "$work/bin/glyvant" --database "$database") \
  >"$work/xwayland.log" 2>&1 &
main_pid=$!
pids+=($main_pid)
main=$(wait_window "^Glyvant") || { fail "under the Wayland session's X display no window appeared: $(cat "$work/xwayland.log")"; exit 1; }
grep -q "insertion: Xwayland" "$work/xwayland.log" || fail "the Xwayland path was not chosen: $(head -3 "$work/xwayland.log")"
outcomes() { grep -c "^glyvant.platform: insertion: " "$work/xwayland.log"; }
insert_in_xwayland() { # -> 0 once one more insertion has ended
  local before; before=$(outcomes)
  xdotool mousemove --window "$main" 150 132 click --repeat 2 --delay 60 1
  wait_for 10 eval '[ "$(outcomes)" -gt "$before" ]'
}
xdotool windowactivate --sync "$main" 2>/dev/null
xdotool mousemove --window "$main" 120 22 click --repeat 3 1
xdotool key --clearmodifiers ctrl+a BackSpace
xdotool type --delay 20 9089
xdotool key Return
wait_for 10 eval '[ "$(xdotool getwindowname "$main")" = "Glyvant　検索数 : $n 件" ]' || fail "no U+9089 family under Xwayland"

entry below; below=$(wait_window '^below$') || fail "no field 'below'"
xdotool windowactivate --sync "$below" 2>/dev/null
wait_for 5 active_is "$below"
# A Wayland window takes the focus: Xwayland's window manager says none is active.
xprop -root -f _NET_ACTIVE_WINDOW 32x -set _NET_ACTIVE_WINDOW 0
# The user works there a while: a moment of none between two X windows is
# only the window manager passing the focus on.
none_since=${EPOCHREALTIME/./}
none_for_half_a_second() {
  xprop -root _NET_ACTIVE_WINDOW | grep -qv '# 0x[1-9a-f]' && [ $((${EPOCHREALTIME/./} - none_since)) -ge 500000 ]
}
wait_for 5 none_for_half_a_second || fail "the active window did not stay none"
xdotool windowactivate --sync "$main" 2>/dev/null
wait_for 5 active_is "$main"
insert_in_xwayland || fail "the insertion after a Wayland window never ended"
grep -q "insertion: not pasted: the window the user came from is not known" "$work/xwayland.log" \
  && pass "Xwayland, coming from a Wayland window: not pasted, and said so" \
  || fail "Xwayland, coming from a Wayland window: '$(grep '^glyvant.platform: insertion: ' "$work/xwayland.log" | tail -1)'"
# Coming from the X window: it gets the glyph.
xdotool windowactivate --sync "$below" 2>/dev/null
wait_for 5 active_is "$below"
xdotool windowactivate --sync "$main" 2>/dev/null
wait_for 5 active_is "$main"
insert_in_xwayland || fail "the insertion after an X window never ended"
wait_for 5 active_is "$main"
got_below=$(received below)
[ "$got_below" = "$glyph" ] && pass "Xwayland: nothing typed after the Wayland window; the glyph pasted after the X window" \
  || fail "the X window below received '$got_below', wanted '$glyph' once ($(grep '^glyvant.platform: insertion: ' "$work/xwayland.log" | tail -1))"

kill "$main_pid" 2>/dev/null
[ $failures -eq 0 ] || { echo "$failures failed"; exit 1; }
exit 0
