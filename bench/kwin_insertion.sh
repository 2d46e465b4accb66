#!/usr/bin/env bash
# Run by hand, not in CI: the program on a headless KWin (Debian 12: 5.27)
# with the desktop's own RemoteDesktop portal (xdg-desktop-portal-kde). A GTK
# field is where the user was typing (a Wayland window), a Qt field under
# Xwayland a second one (an X window); keys and clicks go through KWin's fake
# input protocol (bench_kwinkeys), and KWin's own scripting tells which
# window is active, where each one is and whether it is kept above.
# Prints the platform chosen, each insertion's outcome next to what the field
# received, the consent, stay on top, a second start, and where the variant
# window and the information panel went.
# Needs kwin-wayland, xdg-desktop-portal-kde, qtwayland5 (the portal runs
# on Wayland only with it), pipewire, python3-gi with GTK 4, setpriv.
# usage: kwin_insertion.sh PROGRAM DATABASE PASTETARGET KWINKEYS [xwayland|native]
#   xwayland: the program as it starts by itself; native: -platform wayland
#   SHOTS_DIR: a folder for screenshots; KEEP=1 keeps the work folder
set -uo pipefail
program=$(readlink -f "$1") database=$(readlink -f "$2") target=$(readlink -f "$3") kwinkeys=$(readlink -f "$4") mode=${5:-xwayland}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
for tool in kwin_wayland pipewire setpriv dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
done
[ -x /usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde ] || { echo "missing xdg-desktop-portal-kde"; exit 77; }
[ -f /usr/lib/x86_64-linux-gnu/qt5/plugins/platforms/libqwayland-generic.so ] || { echo "missing qtwayland5"; exit 77; }
[ -x "$kwinkeys" ] || { echo "missing bench_kwinkeys (built where plasma-wayland-protocols is installed)"; exit 77; }

work=$(mktemp -d)
chmod 755 "$work"
[ -n "${KEEP:-}" ] && echo "kept: $work" || trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.config/glyvant" "$work/run" "$work/bin"
chmod 700 "$work/run"
cp "$program" "$work/bin/glyvant"
cp "$database" "$work/bin/IPAmj.db3"
cp "$target" "$work/bin/pastetarget"
cp "$kwinkeys" "$work/bin/kwinkeys"
# Debian's kwin_wayland carries the file capability cap_sys_resource; where
# that is outside the capability bounding set (a container), exec refuses it
# (EPERM). A copy has no capability and runs without it.
cp /usr/bin/kwin_wayland "$work/bin/kwin_wayland"
{ printf '\xff\xfe'; printf '[MainForm]\r\nText=9089\r\n' | iconv -f UTF-8 -t UTF-16LE; } >"$work/home/.config/glyvant/glyvant.ini"
chmod -R a+rX "$work/bin"
# KWin, like sway and gnome-shell, is for an ordinary user: all runs as nobody.
user=()
[ "$(id -u)" -eq 0 ] && { user=(setpriv --reuid=65534 --regid=65534 --clear-groups); chown -R 65534:65534 "$work"; }

cat >"$work/kwin.sh" <<'EOF'
#!/usr/bin/env bash
# Inside dbus-run-session: PipeWire first (KWin offers its screencast
# protocol only with it, and the KDE portal refuses every remote desktop
# session without that protocol), then KWin, which runs the session.
set -uo pipefail
work=$1 here=$2
. "$here/../scripts/xdisplay.sh"
pipewire >"$work/pipewire.log" 2>&1 &
pw=$!
trap 'kill $pw 2>/dev/null' EXIT
wait_until 10 test -S "$XDG_RUNTIME_DIR/pipewire-0" || { echo "PipeWire did not start"; exit 1; }
# The fake input protocol for the bench's keys, screenshots for SHOTS_DIR.
KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
  "$work/bin/kwin_wayland" --virtual --xwayland --width 1280 --height 1024 --no-lockscreen --socket glyvant-kwin \
  --exit-with-session "$work/session.sh" >"$work/kwin.log" 2>&1
status=$?
cat "$work/report" 2>/dev/null
echo "kwin_wayland ended: $status"
EOF

cat >"$work/session.sh" <<'EOF'
#!/usr/bin/env bash
# KWin's session: WAYLAND_DISPLAY and DISPLAY (its Xwayland) are set.
set -uo pipefail
work=$(dirname "$(readlink -f "$0")")
here=$(cat "$work/here") mode=$(cat "$work/mode")
# KWin keeps its session's output to itself.
exec >"$work/report" 2>"$work/session.log"
. "$here/../scripts/xdisplay.sh"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null' EXIT
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE
dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY XDG_SESSION_TYPE XDG_CURRENT_DESKTOP
echo "kwin: $("$work/bin/kwin_wayland" --version 2>/dev/null)"
echo "portal: $(gdbus call --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop \
  --method org.freedesktop.DBus.Properties.GetAll org.freedesktop.portal.RemoteDesktop 2>&1)"

coproc KEYS { "$work/bin/kwinkeys"; }
pids+=($KEYS_PID)
reply=
read -r -t 20 reply <&"${KEYS[0]}"
[ "$reply" = ready ] || { echo "no fake input from KWin"; exit 1; }
keys() { echo "$*" >&"${KEYS[1]}"; read -r -t 30 reply <&"${KEYS[0]}"; }
windows() { /usr/bin/python3 "$here/kwinwindows.py" "$work/kwin.log"; }
active() { windows | awk '$1 == 1' | cut -d' ' -f9-; }
# x y w h of the first window whose caption starts with $1
frame() { windows | awk -v t="$1" '$9 == t { print $3, $4, $5, $6; exit }'; }
shot() { [ -z "${SHOTS_DIR:-}" ] || /usr/bin/python3 "$here/kwinshot.py" "$SHOTS_DIR/kwin-$mode-$1.png" >/dev/null; }
log="$work/glyvant.log"
outcomes() { grep -cE ": insertion( \(remote desktop portal\))?: " "$log"; }

# Where the user was typing: a GTK field, a Wayland window.
out="$work/typed"
/usr/bin/python3 "$here/gtkfield.py" target >"$out" 2>"$work/target.log" &
pids+=($!)
lines() { wc -l <"$1"; }
is_active() { [ "$(active)" = "$1" ]; }
wait_until 20 is_active target || echo "the field did not become active"
platform=()
[ "$mode" = native ] && platform=(-platform wayland)
(cd "$work/bin" && QT_LOGGING_RULES="glyvant.platform.info=true" QT_MESSAGE_PATTERN='%{category}: %{message}' \
  exec ./glyvant "${platform[@]}") >"$log" 2>&1 &
pids+=($!)
decided() { grep -q "insertion path after the start" "$log"; }
wait_until 20 decided
ours() { active | grep -q '^Glyvant'; }
wait_until 10 ours && echo "the program's window is active" || echo "the program's window is not active: $(active)"
echo "--- the program's choice"
grep -E "window system|Wayland session|insertion path|remote desktop portal version" "$log"
read -r gx gy gw gh <<<"$(frame Glyvant)"
echo "main window: $gw x $gh at $gx,$gy"
keys tap 28 # Enter: the search for 9089
shot start

# insert FIELD_FILE: the user types v into the field (active now), goes to
# the program, double-clicks the grid's first glyph; prints the outcome
# logged and what the field received.
insert() {
  local file=$1 before n
  keys tap 47
  wait_until 5 test "$(lines "$file")" -ge 1 || echo "the field did not get the key typed"
  before=$(tail -1 "$file")
  n=$(outcomes)
  read -r gx gy gw gh <<<"$(frame Glyvant)"
  # The first cell, where the grid's layout puts it in the main window.
  keys dclick $((gx + 150)) $((gy + 154))
  asked() { grep -q "remote desktop portal: asking" "$log"; }
  if [ -z "${consent_seen:-}" ] && wait_until 5 asked; then
    consent_seen=1
    echo "consent asked; the windows meanwhile:"
    windows
    shot consent
    answered() { grep -q "remote desktop portal: start answered" "$log"; }
    wait_until 30 answered && echo "the desktop $(grep -m1 'start answered' "$log" | sed 's/.*start //')"
  fi
  ended() { [ "$(outcomes)" -gt "$n" ]; }
  wait_until 30 ended || echo "no outcome logged"
  echo "logged: $(grep -E ": insertion( \(remote desktop portal\))?: " "$log" | tail -1)"
  landed() { [ "$(tail -1 "$file")" != "$before" ] && tail -1 "$file" | od -An -tx1 | tr -d ' \n' | grep -q e98289f3a084; }
  if wait_until 10 landed; then
    echo "the field received: $(tail -1 "$file") ($(tail -1 "$file" | od -An -tx1 | tr -s ' '))"
  else
    echo "the field received nothing: $(tail -1 "$file")"
  fi
  wait_until 5 ours && echo "ours active again" || echo "active now: $(active)"
}

echo "--- insertion after a Wayland window (the GTK field)"
keys combo 56 15 # Alt+Tab: back to the field
wait_until 5 is_active target || echo "Alt+Tab did not reach the field: $(active)"
insert "$out"
shot after-wayland

echo "--- insertion after an X window (a Qt field under Xwayland)"
xout="$work/typed-x"
QT_QPA_PLATFORM=xcb "$work/bin/pastetarget" xtarget >"$xout" 2>"$work/xtarget.log" &
pids+=($!)
wait_until 20 is_active xtarget || echo "the X field did not become active: $(active)"
insert "$xout"
echo "pasted claimed: $(grep -c 'insertion: pasted' "$log"), fields with the glyph: $(cat "$out" "$xout" | od -An -tx1 | tr -d ' \n' | grep -o e98289f3a084 | wc -l) lines"

echo "--- stay on top"
read -r gx gy gw gh <<<"$(frame Glyvant)"
grep -o "stay on top: [a-z]*" "$log" | head -1
kept() { windows | awk '$9 == "Glyvant" { print $2; exit }'; }
was=$(kept)
echo "kept above by KWin at the start: $was"
keys click $((gx + 331)) $((gy + 21)) # the 最前面 switch
switched() { [ "$(kept)" != "$was" ]; }
wait_until 5 switched && echo "the switch changed it: kept above $(kept)" || echo "the switch changed nothing: kept above $(kept)"
shot above

echo "--- a second start, with another window active"
keys combo 56 15
wait_until 5 eval '! ours' || echo "Alt+Tab left ours active"
echo "active: $(active)"
(cd "$work/bin" && timeout 30 ./glyvant "${platform[@]}" >"$work/second.log" 2>&1; echo "exit $?" >>"$work/second.log")
grep -E "exit|instance" "$work/second.log"
wait_until 5 ours && echo "the first window came forward" || echo "the first window did not come forward: active $(active)"

echo "--- the variant window and the information panel"
ours || keys combo 56 15
wait_until 5 ours || echo "ours not active: $(active)"
keys combo 29 23 # Ctrl+I: the panel
read -r gx gy gw gh <<<"$(frame Glyvant)"
keys key 42 1
keys key 29 1
keys click $((gx + 150)) $((gy + 154)) # Shift+Ctrl+click: the variant window
keys key 29 0
keys key 42 0
sleep_until_settled() { local a b; a=$(windows); sleep 0.5; b=$(windows); [ "$a" = "$b" ]; }
wait_until 10 sleep_until_settled
windows
shot side-windows
read -r gx gy gw gh <<<"$(frame Glyvant)"
echo "main window now: $gw x $gh at $gx,$gy"
# Our other windows, by the program's class.
windows | awk -v mx="$gx" -v my="$gy" -v mw="$gw" -v mh="$gh" '$8 ~ /[Gg]lyvant/ && $9 != "Glyvant" {
  caption = $9; for (i = 10; i <= NF; i++) caption = caption " " $i
  over = ($3 < mx + mw && mx < $3 + $5 && $4 < my + mh && my < $4 + $6)
  print (over ? "OVER the main window: " : "beside the main window: ") caption " at " $3 "," $4 " " $5 "x" $6 }'
EOF
chmod 755 "$work/kwin.sh" "$work/session.sh"
echo "$here" >"$work/here"
echo "$mode" >"$work/mode"
[ -n "${SHOTS_DIR:-}" ] && { mkdir -p "$SHOTS_DIR"; SHOTS_DIR=$(readlink -f "$SHOTS_DIR"); [ "$(id -u)" -eq 0 ] && chown 65534 "$SHOTS_DIR"; }
"${user[@]}" env -i ${SHOTS_DIR:+SHOTS_DIR=$SHOTS_DIR} HOME="$work/home" XDG_RUNTIME_DIR="$work/run" PATH=/usr/bin:/bin LANG=C.UTF-8 \
  timeout 400 dbus-run-session -- "$work/kwin.sh" "$work" "$here" 2>"$work/bus.log"
