#!/usr/bin/env bash
# Insertion on a wlroots compositor (a headless sway): the window the user
# came from is a Wayland program (foot running cat), and the double-click's
# glyph reaches it exactly, selector included, typed through a virtual
# keyboard, from a Glyvant running as a Wayland window and from one under
# Xwayland. sway's seat has no devices: a virtual keyboard of wtype's is
# held open so that windows get the keyboard; the insertion is asked for
# through the glyph menu (Shift+F10), typed with wtype, or by a double-click
# of a virtual pointer of our own (WLCLICK). Then an X program under
# Xwayland (PASTETARGET on the X display) as the window the user came from.
# usage: wlroots_insertion.sh PROGRAM DATABASE [PASTETARGET ICONS [WLCLICK]];
# exit 0 pass, 1 fail, 77 skip
set -uo pipefail
program=$(readlink -f "$1") database=$(readlink -f "$2") pastetarget=${3:+$(readlink -f "$3")} wlclick=${5:+$(readlink -f "$5")}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../../scripts/xdisplay.sh"

for tool in sway swaymsg foot wtype sqlite3 setpriv; do
  command -v "$tool" >/dev/null || { echo "missing $tool: skipped"; exit 77; }
done
qt_plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
[ -e "$qt_plugins/platforms/libqwayland-generic.so" ] || { echo "no Qt Wayland plugin (qt6-wayland): skipped"; exit 77; }
[ -f "$database" ] || { echo "no database at $database: skipped"; exit 77; }

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() { stop_pids "${pids[@]}"; rm -rf "$work"; }
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# sway refuses to run as root: everything in the session runs as nobody.
user=()
[ "$(id -u)" -eq 0 ] && user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
home="$work/home"
mkdir -p "$home" "$work/run" "$work/bin"
chmod 700 "$work/run"
# Every program of the session starts in a folder its user may enter: the
# source tree may sit in a folder only its owner can read (a home folder).
cd "$work" || exit 1
cp "$program" "$work/bin/glyvant"
if [ -x "$wlclick" ]; then cp "$wlclick" "$work/bin/wlclick" && wlclick="$work/bin/wlclick"; fi
if [ -x "$pastetarget" ]; then cp "$pastetarget" "$work/bin/pastetarget" && pastetarget="$work/bin/pastetarget"; fi
cp "$database" "$work/bin/IPAmj.db3"
chmod -R a+rX "$work/bin"
[ "$(id -u)" -eq 0 ] && chown 65534:65534 "$home" "$work/run"
printf 'output HEADLESS-1 resolution 1280x1024\nxwayland %s\n' "$(command -v Xwayland >/dev/null && echo enable || echo disable)" \
  >"$work/sway.cfg"
chmod 644 "$work/sway.cfg"
as_user() { "${user[@]}" env -i HOME="$home" XDG_RUNTIME_DIR="$work/run" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }
in_session() { as_user WAYLAND_DISPLAY="$wayland" SWAYSOCK="$swaysock" ${xdisplay:+DISPLAY=$xdisplay} "$@"; }
# In the background, its own process id in $! (so that it can be stopped).
spawn() { (exec "${user[@]}" env -i HOME="$home" XDG_RUNTIME_DIR="$work/run" PATH=/usr/bin:/bin LANG=C.UTF-8 \
  ${wayland:+WAYLAND_DISPLAY=$wayland} ${swaysock:+SWAYSOCK=$swaysock} ${xdisplay:+DISPLAY=$xdisplay} "$@") & }
wayland="" swaysock="" xdisplay=""

spawn WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$work/sway.cfg" >"$work/sway.log" 2>&1
pids+=($!)
socket_there() { ls "$work/run" 2>/dev/null | grep -qE '^wayland-[0-9]+$' && ls "$work/run" | grep -q '^sway-ipc'; }
wait_until 80 socket_there || { echo "sway did not start: $(tail -3 "$work/sway.log")"; exit 77; }
wayland=$(ls "$work/run" | grep -E '^wayland-[0-9]+$' | head -1)
swaysock="$work/run/$(ls "$work/run" | grep '^sway-ipc' | head -1)"

# The last search text, as the program saved it: 9089.
mkdir -p "$home/.config/glyvant"
{ printf '\xff\xfe'; printf '[MainForm]\r\nText=9089\r\n' | iconv -f UTF-8 -t UTF-16LE; } >"$home/.config/glyvant/glyvant.ini"
[ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$home/.config"

spawn wtype -s 3600000 -k F13
pids+=($!)
has_keyboard() { in_session swaymsg -t get_seats | grep -q '"capabilities": [2367]'; }
wait_until 40 has_keyboard || { fail "the held virtual keyboard did not reach the seat"; exit 1; }

tree() { in_session swaymsg -t get_tree; }
has_app() { tree | grep -q "\"app_id\": \"$1\"" || tree | grep -q "\"class\": \"$1\""; }
focused_is() { # app id or X class
  [ "$(tree | /usr/bin/python3 -c 'import json, sys
def walk(n):
    if n.get("focused"):
        print(n.get("app_id") or (n.get("window_properties") or {}).get("class") or "")
        return True
    return any(walk(c) for c in n.get("nodes", []) + n.get("floating_nodes", []))
walk(json.load(sys.stdin))')" = "$1" ]
}
# The glyph current at start (the first record's), and the one current after
# a search for 9089 (邉 with its first selector).
first=$(sqlite3 "$database" "select font from mj order by ucsnum, ivs limit 1")
g9089=$(sqlite3 "$database" "select font from mj where ucs='U+9089' order by ivs limit 1")
n9089=$(sqlite3 "$database" "select count(*) from mj where ucs='U+9089'")

# The first glyph cell of our window on the screen: 150, 132 from its corner.
first_cell() { # app id or X class -> "x y"
  tree | /usr/bin/python3 -c 'import json, sys
want = sys.argv[1]
def walk(n):
    if want in (n.get("app_id"), (n.get("window_properties") or {}).get("class")):
        print(n["rect"]["x"] + n["window_rect"]["x"] + 150, n["rect"]["y"] + n["window_rect"]["y"] + 132)
        return True
    return any(walk(c) for c in n.get("nodes", []) + n.get("floating_nodes", []))
walk(json.load(sys.stdin))' "$1"
}

insert_from() { # label app-id-or-class search|nosearch menu|click pasted|honest env... -> checks what reaches foot
  local label=$1 ours=$2 searching=$3 trigger=$4 expect=$5 out="$work/home/out-$1.txt" log="$work/$1.log" foot_pid main_pid glyph=$first
  shift 5
  spawn foot --app-id="target-$label" sh -c "cat > '$out'" >"$work/foot-$label.log" 2>&1
  foot_pid=$!; pids+=($foot_pid)
  wait_until 60 has_app "target-$label" || { fail "$label: foot did not appear: $(tail -3 "$work/foot-$label.log")"; return; }
  spawn "$@" "$work/bin/glyvant" --database "$work/bin/IPAmj.db3" >"$log" 2>&1
  main_pid=$!; pids+=($main_pid)
  wait_until 80 has_app "$ours" || { fail "$label: no window of ours: $(tail -3 "$log")"; return; }
  wait_until 40 grep -q "insertion: wlroots" "$log" || { fail "$label: the wlroots path was not taken: $(grep glyvant.platform "$log")"; return; }
  in_session swaymsg "[app_id=\"target-$label\"] focus" >/dev/null
  wait_until 20 focused_is "target-$label" || fail "$label: foot not focused"
  in_session swaymsg "[app_id=\"$ours\"] focus" >/dev/null 2>&1 || in_session swaymsg "[class=\"$ours\"] focus" >/dev/null
  wait_until 20 focused_is "$ours" || fail "$label: ours not focused"
  if [ "$searching" = search ]; then
    # The search box starts with the saved text, 9089: Return searches it
    # (a text typed with wtype changes the keymap from key to key, which
    # Xwayland and Qt do not all follow).
    in_session wtype -k Return
    titled() { tree | grep -q "\"name\": \"Glyvant　検索数 : $n9089 件\""; }
    wait_until 40 titled || { fail "$label: 9089 and Return did not list its family: $(tree | grep '"name": "Glyvant')"; return; }
    glyph=$g9089
  fi
  if [ "$trigger" = click ]; then
    local at
    at=$(first_cell "$ours")
    # shellcheck disable=SC2086
    in_session "$wlclick" $at 1280 1024 || { fail "$label: the virtual pointer did not click"; return; }
  else
    # Back round the focus chain from the search box to the glyph grid, its
    # menu, 前のウィンドウに貼り付け; one keyboard for all (a keymap that
    # changes between keys loses some of them).
    in_session wtype -k F13 -s 200 -M shift -k Tab -k Tab -k F10 -m shift -s 500 -d 80 -k Home -k Down -k Down -k Down -k Down -k Return
  fi
  outcome() { grep -E "^glyvant.platform: insertion: (pasted|not pasted)" "$log"; }
  wait_until 60 outcome \
    || { fail "$label: no insertion happened: $(tail -5 "$log")"; return; }
  if grep -q "insertion: pasted" "$log"; then
    wait_until 20 focused_is "$ours" && pass "$label: ours active again after the insertion" \
      || fail "$label: ours not active after the insertion (focused: $(in_session swaymsg -t get_seats | grep -m1 focus))"
  fi
  in_session swaymsg "[app_id=\"target-$label\"] focus" >/dev/null
  wait_until 20 focused_is "target-$label"
  in_session wtype -k Return # ends the line in cat
  has_line() { [ -s "$out" ]; }
  wait_until 40 has_line
  local got want
  got=$(head -1 "$out" | od -An -tx1 | tr -d ' \n')
  want=$(printf '%s\n' "$glyph" | od -An -tx1 | tr -d ' \n')
  if grep -q "insertion: pasted" "$log" && [ "$got" = "$want" ]; then
    pass "$label: the glyph typed into a Wayland program, exactly ($want)"
  elif [ "$expect" = honest ] && ! grep -q "insertion: pasted" "$log" && [ "$got" = 0a ]; then
    # A menu of ours closing keeps the keyboard a while: then nothing is typed, and that is said.
    pass "$label: not typed, and not claimed ($(outcome | tail -1 | sed 's/.*insertion: //'))"
  else
    fail "$label: foot received '$got', wanted '$want'; $(grep '^glyvant.platform: insertion: ' "$log" | tail -1)"
  fi
  stop_pids "$main_pid" "$foot_pid"
}

insert_from wayland-menu io.github.glyvant.Glyvant nosearch menu honest QT_QPA_PLATFORM=wayland
[ -x "$wlclick" ] && insert_from wayland-click io.github.glyvant.Glyvant search click pasted QT_QPA_PLATFORM=wayland
if command -v Xwayland >/dev/null; then
  # The X display sway gives its own programs.
  in_session swaymsg exec "echo \$DISPLAY > '$home/display'" >/dev/null
  has_display() { [ -s "$home/display" ]; }
  wait_until 40 has_display && xdisplay=$(cat "$home/display")
  [ -n "$xdisplay" ] && insert_from xwayland Glyvant search "$([ -x "$wlclick" ] && echo click || echo menu)" pasted \
    || fail "no Xwayland display"
fi
# An X program under Xwayland as the window the user came from (a text field
# of ours on the X display, writing out its text whenever it changes): the
# glyph arrives exactly, by the clipboard and Ctrl+V through Xwayland, or
# nothing is claimed. Never characters typed through a keymap of ours.
titled_window() { tree | grep -q "\"name\": \"$1\""; }
insert_into_x() { # label ours env... -> checks what reaches the X field
  local label=$1 ours=$2 out="$work/xfield-$1.txt" log="$work/$1.log" field_pid main_pid
  shift 2
  spawn QT_QPA_PLATFORM=xcb "$pastetarget" "xfield-$label" >"$out" 2>"$work/xfield-$label.log"
  field_pid=$!; pids+=($field_pid)
  wait_until 60 titled_window "xfield-$label" || { fail "$label: the X field did not appear: $(tail -3 "$work/xfield-$label.log")"; return; }
  spawn "$@" "$work/bin/glyvant" --database "$work/bin/IPAmj.db3" >"$log" 2>&1
  main_pid=$!; pids+=($main_pid)
  wait_until 80 has_app "$ours" || { fail "$label: no window of ours: $(tail -3 "$log")"; return; }
  wait_until 40 grep -q "insertion: wlroots" "$log" || { fail "$label: the wlroots path was not taken: $(grep glyvant.platform "$log")"; return; }
  in_session swaymsg "[title=\"xfield-$label\"] focus" >/dev/null
  wait_until 20 titled_focused "xfield-$label" || fail "$label: the X field not focused"
  in_session swaymsg "[app_id=\"$ours\"] focus" >/dev/null 2>&1 || in_session swaymsg "[class=\"$ours\"] focus" >/dev/null
  wait_until 20 focused_is "$ours" || fail "$label: ours not focused"
  in_session wtype -k Return
  titled() { tree | grep -q "\"name\": \"Glyvant　検索数 : $n9089 件\""; }
  wait_until 40 titled || { fail "$label: 9089 and Return did not list its family"; return; }
  local at
  at=$(first_cell "$ours")
  # shellcheck disable=SC2086
  in_session "$wlclick" $at 1280 1024 || { fail "$label: the virtual pointer did not click"; return; }
  outcome() { grep -E "^glyvant.platform: insertion: (pasted|not pasted)" "$log"; }
  wait_until 60 outcome || { fail "$label: no insertion happened: $(tail -5 "$log")"; return; }
  field_has() { [ "$(tail -n 1 "$out")" = "$g9089" ]; }
  if grep -q "insertion: pasted" "$log"; then
    wait_until 20 field_has && pass "$label: the glyph pasted into an X program under Xwayland, exactly" \
      || fail "$label: said pasted, the X field holds '$(tail -n 1 "$out" | od -An -tx1 | tr -d ' \n')'"
  elif [ ! -s "$out" ] || [ -z "$(tail -n 1 "$out")" ]; then
    fail "$label: nothing pasted into the X field, though said so: $(outcome | tail -1)"
  else
    fail "$label: '$(outcome | tail -1)' while the X field received '$(tail -n 1 "$out" | od -An -tx1 | tr -d ' \n')'"
  fi
  grep "insertion: the window is an X window" "$log" | head -1
  stop_pids "$main_pid" "$field_pid"
}
titled_focused() {
  [ "$(tree | /usr/bin/python3 -c 'import json, sys
def walk(n):
    if n.get("focused"):
        print(n.get("name") or "")
        return True
    return any(walk(c) for c in n.get("nodes", []) + n.get("floating_nodes", []))
walk(json.load(sys.stdin))')" = "$1" ]
}
if [ -n "$xdisplay" ] && [ -x "$pastetarget" ] && [ -x "$wlclick" ]; then
  insert_into_x xfield-from-xwayland Glyvant
  insert_into_x xfield-from-wayland io.github.glyvant.Glyvant QT_QPA_PLATFORM=wayland
fi

# One instance per session: a Wayland start while an Xwayland one runs hands
# over to it and ends, with no window of its own.
if [ -n "$xdisplay" ]; then
  spawn "$work/bin/glyvant" --database "$work/bin/IPAmj.db3" >"$work/first.log" 2>&1
  first_pid=$!; pids+=($first_pid)
  spawn foot --app-id=elsewhere cat >/dev/null 2>&1
  pids+=($!)
  if wait_until 80 has_app Glyvant && wait_until 60 has_app elsewhere; then
    in_session swaymsg '[app_id="elsewhere"] focus' >/dev/null
    wait_until 20 focused_is elsewhere
    timeout 20 "${user[@]}" env -i HOME="$home" XDG_RUNTIME_DIR="$work/run" PATH=/usr/bin:/bin LANG=C.UTF-8 \
      WAYLAND_DISPLAY="$wayland" DISPLAY="$xdisplay" QT_QPA_PLATFORM=wayland XDG_ACTIVATION_TOKEN=from-the-launcher \
      "$work/bin/glyvant" --database "$work/bin/IPAmj.db3" >"$work/second.log" 2>&1
    rc=$?
    windows=$(tree | grep -c '"name": "Glyvant')
    [ $rc -eq 0 ] && [ "$windows" -eq 1 ] && ! has_app io.github.glyvant.Glyvant \
      && pass "a Wayland start hands over to the Xwayland one of the same session" \
      || fail "second start: exit $rc, $windows windows named Glyvant"
    wait_until 20 focused_is Glyvant && pass "the running window came forward" \
      || fail "the running window did not come forward"
  else
    fail "no Xwayland window for the one-instance check"
  fi
  stop_pids "$first_pid"
fi

[ $failures -eq 0 ] || { echo "$failures failed"; exit 1; }
exit 0
