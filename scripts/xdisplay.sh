# Sourced by the end-to-end tests, the install tests and the benchmarks.
# start_display WORK: a free Xvfb display and openbox, a window manager that
# speaks EWMH; exports DISPLAY and a private XDG_RUNTIME_DIR (WORK/run), and
# adds both processes to the array pids.
start_display() {
  local work=$1
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -1 "$work/display")"
  openbox >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
  export XDG_RUNTIME_DIR="$work/run"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}
