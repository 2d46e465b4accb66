# Shared by the install checks: pass/fail counting, a private X server with a
# window manager, and the start of an installed program by its desktop entry.
# shellcheck shell=bash
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xdisplay.sh"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
finish() {
  [ $failures -eq 0 ] && echo "all checks passed" || echo "$failures checks failed"
  exit $((failures > 0))
}

work=$(mktemp -d)
pids=()
cleanup_hooks=()
cleanup() {
  local h
  for h in "${cleanup_hooks[@]}"; do "$h"; done
  stop_pids "${pids[@]}"
  rm -rf "$work"
}
trap cleanup EXIT

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool: checks skipped"; exit 77; }
  done
}

# A free display, and a window manager that speaks EWMH.
start_x() {
  need Xvfb openbox xdotool xprop wmctrl sqlite3
  start_display "$work" || { fail "rig error: no display for the checks"; finish; }
}

# launch_from_desktop_entry DESKTOP_FILE DATABASE PROGRAM_DIR [CONFIG_SUBDIR]
# Starts the entry's Exec line from a new, empty home as a desktop launcher
# would, with XDG_CONFIG_HOME at CONFIG_SUBDIR of that home (unset without
# it): the first record family must show, and closing must write the
# settings into the user's configuration folder, created, and nothing beside
# the program.
launch_from_desktop_entry() {
  local entry=$1 database=$2 bindir=$3 subdir=${4:-}
  local home="$work/home-$RANDOM"
  mkdir -p "$home"
  local exec_line
  exec_line=$(sed -n 's/^Exec=//p' "$entry" | head -1 | sed 's/ *%[fFuUick]//g')
  [ -n "$exec_line" ] || { fail "no Exec line in $entry"; return 1; }
  local config=(env -u XDG_CONFIG_HOME) expected_folder="$home/.config/glyvant"
  if [ -n "$subdir" ]; then
    config=(env "XDG_CONFIG_HOME=$home/$subdir")
    expected_folder="$home/$subdir/glyvant"
  fi
  (cd "$home" && HOME="$home" exec "${config[@]}" sh -c "exec $exec_line") >"$work/launch.log" 2>&1 &
  local pid=$! w=""
  pids+=($pid)
  shown_or_ended() { w=$(xdotool search --onlyvisible --name '^Glyvant' 2>/dev/null | head -1); [ -n "$w" ] || ! any_alive $pid; }
  wait_until 30 shown_or_ended
  if [ -z "$w" ]; then
    fail "'$exec_line' from the home folder showed no window: $(tr '\n' ' ' <"$work/launch.log")"
    return 1
  fi
  local n title=""
  n=$(sqlite3 "$database" "select count(*) from mj where ucs=(select ucs from mj order by ucsnum, ivs limit 1)")
  wait_until 30 eval 'title=$(xdotool getwindowname "$w" 2>/dev/null); [ "$title" = "Glyvant　検索数 : $n 件" ]'
  [ "$title" = "Glyvant　検索数 : $n 件" ] && pass "'$exec_line' from \$HOME shows the first record family ($title)" \
    || fail "title is '$title', expected the first family's count $n"
  # Ours has the lens's vermilion; a theme's stand-in icon has no such red.
  # The icon is set after the first paint.
  our_icon() {
    xprop -notype -id "$w" 32c _NET_WM_ICON 2>/dev/null | tr -c '0-9\n' '\n' | awk '
      $1 >= 4278190080 { r = int($1 / 65536) % 256; g = int($1 / 256) % 256; b = $1 % 256
                         if (r > 180 && g < 100 && b < 80) found = 1 }
      END { exit !found }'
  }
  wait_until 30 our_icon && pass "the window shows the installed icon" \
    || fail "the window icon is not ours after 30 s: the icon theme lookup did not find the installed icon"
  wmctrl -i -c "$w"
  local rc
  if wait_gone 30 $pid; then
    wait $pid; rc=$?
  else
    stop_pids $pid; rc="none: still running 30 s after its window was closed"
  fi
  [ "$rc" = 0 ] && pass "closed with exit status 0" || fail "exit status $rc: $(tr '\n' ' ' <"$work/launch.log")"
  local ini="$expected_folder/glyvant.ini"
  if [ -f "$ini" ] && [ "$(head -c 2 "$ini" | od -An -tx1 | tr -d ' ')" = "fffe" ]; then
    pass "settings written to ${ini#"$home"/} in the new home"
  else
    fail "no settings file at $ini; the home holds: $(cd "$home" && find . -mindepth 1 | tr '\n' ' ')"
  fi
  [ "$(stat -c %a "$expected_folder")" = 700 ] && pass "settings folder created for the user only" \
    || fail "settings folder mode $(stat -c %a "$expected_folder" 2>/dev/null)"
  [ ! -e "$bindir/glyvant.ini" ] && pass "nothing written beside the program in $bindir" \
    || fail "settings written beside the program: $bindir/glyvant.ini"
}
