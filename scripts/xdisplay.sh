# Sourced by the end-to-end tests, the install tests and the benchmarks.
# shellcheck shell=bash

# wait_until SECONDS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds (0) or SECONDS have passed (1).
wait_until() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.1
  done
}

# A process that has ended but is not yet waited for counts as gone.
any_alive() {
  local p state
  for p in "$@"; do
    state=$(sed 's/.*) //' "/proc/$p/stat" 2>/dev/null | cut -c1)
    [ -n "$state" ] && [ "$state" != Z ] && return 0
  done
  return 1
}

# wait_gone SECONDS PID...: 0 once none of the processes runs any more, 1 when
# some still run after SECONDS. A child's status is still there for `wait`.
wait_gone() {
  local seconds=$1
  shift
  wait_until "$seconds" eval '! any_alive '"$*"
}

# wait_idle SECONDS PID: 0 once the process has used no processor time for
# half a second (it has handled what it was sent), 1 after SECONDS.
cpu_time() { sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | awk '{print $12 + $13}'; }
idle_for_half_a_second() {
  local a b
  a=$(cpu_time "$1"); sleep 0.5; b=$(cpu_time "$1")
  [ -n "$a" ] && [ "$a" = "$b" ]
}
wait_idle() { wait_until "$1" idle_for_half_a_second "$2"; }

# stop_pids PID...: SIGTERM, up to 10 seconds for them to go, then SIGKILL.
stop_pids() {
  [ $# -gt 0 ] || return 0
  local p
  kill "$@" 2>/dev/null
  wait_gone 10 "$@" || { kill -9 "$@" 2>/dev/null; wait_gone 5 "$@"; }
  for p in "$@"; do wait "$p" 2>/dev/null; done
  return 0
}

# start_xvfb WORK [WIDTHxHEIGHT]: a free Xvfb display, exported as DISPLAY;
# the server is added to the array pids. A server that ends before it names
# its display is started again (twice at most); what it said is shown when
# none comes up.
start_xvfb() {
  local work=$1 size=${2:-1280x1024} fdfile server try
  for try in 1 2 3; do
    fdfile=$(mktemp "$work/display.XXXXXX")
    Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp 5>"$fdfile" 2>"$fdfile.log" &
    server=$!
    if ! wait_until 60 eval "test -s '$fdfile' || ! any_alive $server"; then
      stop_pids "$server"
      echo "rig error: Xvfb gave no display within 60 s: $(tail -3 "$fdfile.log")" >&2
      return 1
    fi
    if [ -s "$fdfile" ]; then
      pids+=("$server")
      export DISPLAY=":$(head -1 "$fdfile")"
      return 0
    fi
    wait "$server" 2>/dev/null
    echo "rig: Xvfb ended without a display (try $try): $(tail -3 "$fdfile.log")" >&2
  done
  echo "rig error: Xvfb ended three times without a display" >&2
  return 1
}

# start_wm WORK: openbox, a window manager that speaks EWMH, on DISPLAY;
# started again once if it ends before it is up.
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
start_wm() {
  local wm try log
  log=$(mktemp "$1/openbox.XXXXXX")
  for try in 1 2; do
    openbox >"$log" 2>&1 &
    wm=$!
    if ! wait_until 60 eval "wm_up || ! any_alive $wm"; then
      stop_pids "$wm"
      echo "rig error: openbox did not come up on $DISPLAY within 60 s: $(tail -3 "$log")" >&2
      return 1
    fi
    if any_alive "$wm" && wm_up; then
      pids+=("$wm")
      return 0
    fi
    wait "$wm" 2>/dev/null
    echo "rig: openbox ended on $DISPLAY before it was up (try $try): $(tail -3 "$log")" >&2
  done
  echo "rig error: openbox ended twice on $DISPLAY" >&2
  return 1
}

# start_display WORK [WIDTHxHEIGHT]: both of the above, and a private
# XDG_RUNTIME_DIR (WORK/run). A server or window manager that does not come up
# is an error of the rig: said, and status 1.
start_display() {
  start_xvfb "$@" && start_wm "$1" || return 1
  export XDG_RUNTIME_DIR="$1/run"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

# use_built_icons WORK ICONS: the icon sizes rendered by the build (ICONS/NxN/)
# in an icon theme folder under WORK, first in XDG_DATA_DIRS, so that the
# program finds its icon as when installed. (Not WORK/share: a program in
# WORK/bin would count as installed there.)
use_built_icons() {
  local work=$1 icons=$2 d
  [ -d "$icons" ] || return 1
  for d in "$icons"/*/; do
    mkdir -p "$work/theme/icons/hicolor/$(basename "$d")/apps"
    cp "$d"/*.png "$work/theme/icons/hicolor/$(basename "$d")/apps/"
  done
  export XDG_DATA_DIRS="$work/theme:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
}
