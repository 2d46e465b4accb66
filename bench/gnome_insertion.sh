#!/usr/bin/env bash
# Run by hand, not in CI: the program on a headless GNOME Shell (Debian 12:
# 43) with the desktop's own RemoteDesktop portal. A text field of another
# program (GTK 4, or Qt with "qt") is where the user was typing; a glyph is
# double-clicked with the pointer of Mutter's own remote-desktop interface (the
# headless shell has no input devices), the portal's consent dialog is
# answered the same way, and whether the glyph landed in the field is shown.
# Prints the platform chosen, the insertion's outcome, stay on top and a
# second start. Needs gnome-shell, xdg-desktop-portal-gnome, setpriv,
# python3-gi with GTK 4.
# usage: gnome_insertion.sh PROGRAM DATABASE PASTETARGET [native|xwayland] [gtk|qt]
#   SHOTS_DIR: a folder for screenshots of the dialog and the outcome; KEEP=1 keeps the work folder
set -uo pipefail
program=$(readlink -f "$1") database=$(readlink -f "$2") target=$(readlink -f "$3") mode=${4:-native} field=${5:-gtk}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../scripts/xdisplay.sh"
for tool in gnome-shell setpriv dbus-run-session /usr/libexec/xdg-desktop-portal-gnome; do
  command -v "$tool" >/dev/null || [ -x "$tool" ] || { echo "missing $tool"; exit 77; }
done

work=$(mktemp -d)
chmod 755 "$work"
[ -n "${KEEP:-}" ] && echo "kept: $work" || trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/run" "$work/bin"
chmod 700 "$work/run"
cp "$program" "$work/bin/glyvant"
cp "$database" "$work/bin/IPAmj.db3"
cp "$target" "$work/bin/pastetarget"
mkdir -p "$work/home/.config/glyvant"
{ printf '\xff\xfe'; printf '[MainForm]\r\nText=9089\r\n' | iconv -f UTF-8 -t UTF-16LE; } >"$work/home/.config/glyvant/glyvant.ini"
chmod -R a+rX "$work/bin"
# gnome-shell, like sway, is for an ordinary user: everything runs as nobody.
user=()
[ "$(id -u)" -eq 0 ] && { user=(setpriv --reuid=65534 --regid=65534 --clear-groups); chown -R 65534:65534 "$work"; }

cat >"$work/session.sh" <<'EOF'
#!/usr/bin/env bash
# Inside dbus-run-session: a private system bus (the shell asks it for
# logind and gives up without one), the shell, the activation environment
# that starts the portal's GNOME side on this display.
set -uo pipefail
work=$1 program=$2 mode=$3 here=$4 field=$5
. "$here/../scripts/xdisplay.sh"
printf '<busconfig><type>system</type><listen>unix:path=%s/run/system_bus</listen><auth>EXTERNAL</auth><policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy></busconfig>' "$work" >"$work/system.conf"
dbus-daemon --config-file="$work/system.conf" --nofork --print-address >"$work/system.address" &
pids=($!)
trap 'kill "${pids[@]}" 2>/dev/null' EXIT
wait_until 10 test -s "$work/system.address" || { echo "no system bus"; exit 1; }
export DBUS_SYSTEM_BUS_ADDRESS=$(head -1 "$work/system.address")
gnome-shell --wayland --headless --virtual-monitor 1280x1024 >"$work/shell.log" 2>&1 &
pids+=($!)
started() { grep -q "GNOME Shell started" "$work/shell.log"; }
wait_until 60 started || { echo "gnome-shell did not start: $(tail -3 "$work/shell.log")"; exit 1; }
export WAYLAND_DISPLAY=wayland-0 XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
export DISPLAY=$(grep -o 'Using public X11 display :[0-9]*' "$work/shell.log" | grep -o ':[0-9]*$' | head -1)
XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -1)
export XAUTHORITY
dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY XAUTHORITY XDG_SESSION_TYPE XDG_CURRENT_DESKTOP
echo "gnome-shell: $(gnome-shell --version)"
echo "portal: $(gdbus call --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop \
  --method org.freedesktop.DBus.Properties.GetAll org.freedesktop.portal.RemoteDesktop 2>&1)"

# One remote-desktop session of Mutter's for the whole run (see mutterkeys.py).
coproc KEYS { /usr/bin/python3 "$here/mutterkeys.py"; }
pids+=($KEYS_PID)
reply=
read -r -t 20 reply <&"${KEYS[0]}"
[ "$reply" = ready ] || { echo "no remote-desktop session of Mutter's"; exit 1; }
keys() { echo "$*" >&"${KEYS[1]}"; read -r -t 30 reply <&"${KEYS[0]}"; }
# With SHOTS_DIR set, the screen at a few moments, as PNG files there.
shot() { [ -z "${SHOTS_DIR:-}" ] || /usr/bin/python3 "$here/gnomeshot.py" "$SHOTS_DIR/gnome-$1.png" >/dev/null; }
# The first key only gives the keyboard; the shell starts in its overview,
# which holds it.
keys press shift escape
# Where the user was typing, as a Wayland window: a GTK field (GNOME's own
# toolkit) or a Qt one, each writing its text as a line at each change (a
# terminal pastes with Ctrl+Shift+V, not Ctrl+V).
out="$work/typed"
if [ "$field" = qt ]; then
  QT_QPA_PLATFORM=wayland "$work/bin/pastetarget" target >"$out" 2>"$work/target.log" &
else
  /usr/bin/python3 "$here/gtkfield.py" target >"$out" 2>"$work/target.log" &
fi
pids+=($!)
lines() { wc -l <"$out"; }
# A new window does not always get the keyboard here: a click gives it.
typed_v() { keys click 300 100 press v; [ "$(lines)" -ge 1 ]; }
wait_until 20 typed_v && echo "keys reach the $field text field" || { echo "keys do not reach the text field: the insertion below has no confirmed target"; shot target; }
platform=()
[ "$mode" = native ] && platform=(-platform wayland)
(cd "$work/bin" && QT_LOGGING_RULES="glyvant.platform.info=true" QT_MESSAGE_PATTERN='%{time boot} %{category}: %{message}' \
  exec ./glyvant "${platform[@]}") >"$work/glyvant.log" 2>&1 &
pids+=($!)
decided() { grep -q "insertion path after the start" "$work/glyvant.log"; }
wait_until 15 decided
# A new window takes the keyboard: a line more in the field's file means it did not.
before=$(lines)
keys wait 1 press enter
wait_until 3 test "$(lines)" -gt "$before" && echo "the program's window did not get the keyboard" || echo "the program's window has the keyboard"
echo "--- the program's choice"
grep -E "window system|insertion:|remote desktop portal" "$work/glyvant.log"
# The user types in the field, then double-clicks the grid's first glyph
# (where the shell places the window on this screen: a Wayland window at the
# top left, an X window in the middle).
keys click 300 100
before=$(tail -1 "$out")
if [ "$mode" = native ]; then keys dclick 225 360; else keys dclick 509 426; fi
asked() { grep -q "remote desktop portal: asking" "$work/glyvant.log"; }
wait_until 10 asked && echo "consent asked" || echo "no consent asked: the double-click missed the grid?"
# The portal's dialog: its default button allows.
dialog() { pgrep -f xdg-desktop-portal-gnome >/dev/null; }
wait_until 10 dialog
# Its switch "Allow remote interaction" has the keyboard; then Share (Alt+S).
shot consent-dialog
keys wait 1 press space combo alt s
outcome() { grep -qE ": insertion( \(remote desktop portal\))?: " "$work/glyvant.log"; }
wait_until 20 outcome
# The grid's first glyph: U+9089 with its selector (U+E01xx), in UTF-8.
landed() { [ "$(tail -1 "$out")" != "$before" ] && tail -1 "$out" | od -An -tx1 | tr -d ' \n' | grep -q e98289f3a084; }
wait_until 10 landed && echo "pasted: the field's text has the glyph with its selector" || echo "not pasted: the field's text is unchanged"
shot after-insertion
echo "--- the insertion"
grep -E "remote desktop portal|insertion" "$work/glyvant.log" | tail -6
echo "the field, meanwhile:"
grep -E " (active|inactive|text)$" "$work/target.log" | tail -4
echo "the text field's last line, in UTF-8:"
tail -1 "$out"
tail -1 "$out" | od -An -tx1 | tr -s ' '
echo "--- a second start, with the field active"
keys click 300 100
(cd "$work/bin" && timeout 30 ./glyvant "${platform[@]}" >"$work/second.log" 2>&1; echo "exit $?" >>"$work/second.log")
cat "$work/second.log"
if [ "$field" = gtk ]; then
  left() { tail -1 "$work/target.log" | grep -q ' inactive$'; }
  wait_until 5 left && echo "the first window came forward (the field lost the focus)" || echo "the field kept the focus: the first window did not come forward"
fi
EOF
chmod 755 "$work/session.sh"
[ -n "${SHOTS_DIR:-}" ] && { mkdir -p "$SHOTS_DIR"; SHOTS_DIR=$(readlink -f "$SHOTS_DIR"); [ "$(id -u)" -eq 0 ] && chown 65534 "$SHOTS_DIR"; }
"${user[@]}" env -i ${SHOTS_DIR:+SHOTS_DIR=$SHOTS_DIR} HOME="$work/home" XDG_RUNTIME_DIR="$work/run" PATH=/usr/bin:/bin LANG=C.UTF-8 \
  timeout 300 dbus-run-session -- "$work/session.sh" "$work" "$program" "$mode" "$here" "$field" 2>&1 | grep -v '^dbus-daemon\['
