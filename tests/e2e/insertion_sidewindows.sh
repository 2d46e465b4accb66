#!/usr/bin/env bash
# Insertion with our side windows open (the variant window, the information
# panel, the component palette, the handwriting pad), on a small screen and
# at double scale, into a Qt field and a GTK one (zenity's entry): the glyph
# lands in the program the user came from, or the
# program says it did not; never "pasted" with nothing there. None of our
# own windows is ever taken for the window the user came from.
. "$(dirname "$0")/lib.sh"

glyph=$(title_of "select font from mj where ucs='U+9089' order by ivs limit 1")
window_of() { visible_window "$1"; }
pasted_logged() { grep -c "^glyvant.platform: insertion: pasted" "$work/main.log"; }
outcomes() { grep -c "^glyvant.platform: insertion: " "$work/main.log"; }

# One screen: its own X server and window manager, the program at a scale.
run_on() { # size scale
  local size=$1 scale=$2 label="$1 at scale $2"
  start_xvfb "$work" "$size" && start_wm "$work" || { fail "$label: no display"; return; }
  export QT_SCALE_FACTOR=$scale
  rm -f "$ini"
  start_main || return
  search_family 9089 U+9089 || { close_main; return; }
  insert_with "$label, the variant window open, a Qt field" qt variants
  command -v zenity >/dev/null && insert_with "$label, the variant window open, a GTK field" gtk
  insert_with "$label, every side window open, a Qt field" qt panel palette pad
  command -v zenity >/dev/null && insert_with "$label, every side window open, a GTK field" gtk
  close_main
  unset QT_SCALE_FACTOR
}

# Opens the side windows named (variants, panel, palette, pad) that are not
# open yet, then inserts from the main window after the target field.
# A GTK text field (zenity's entry) that prints what it holds on Return.
start_gtk_field() {
  gtk_out="$work/gtk.out"
  : >"$gtk_out"
  timeout 120 zenity --entry --title=gtkfield --text=gtkfield >"$gtk_out" 2>/dev/null &
  gtk_pid=$!
  pids+=($gtk_pid)
  gtk=$(wait_window '^gtkfield$') || { fail "no GTK field"; return 1; }
  activate "$gtk" || { fail "the GTK field could not be activated"; return 1; }
}
gtk_field_text() { # -> what the field held, once closed with Return
  activate "$gtk"
  xdotool key Return # GTK ignores keys sent to a window directly
  wait_gone 10 "$gtk_pid"
  cat "$gtk_out"
}

insert_with() { # label qt|gtk side...
  local label=$1 kind=$2 side; shift 2
  for side in "$@"; do
    activate "$main"
    case $side in
      variants)
        # Shift+Ctrl+click on the second glyph: its variants
        xdotool mousemove --window "$main" $((232 * scale)) $((132 * scale)) keydown shift keydown ctrl click 1 keyup ctrl keyup shift
        wait_window '異体字リスト' >/dev/null || { fail "$label: no variant window"; return; } ;;
      panel)
        xdotool key ctrl+i
        wait_window '^字形情報$' >/dev/null || { fail "$label: no information panel"; return; } ;;
      palette)
        xdotool key ctrl+p
        wait_window '^部品$' >/dev/null || { fail "$label: no component palette"; return; } ;;
      pad)
        xdotool key ctrl+d ;;
    esac
  done
  if [ "$kind" = gtk ]; then start_gtk_field || return; else start_target field || return; fi
  activate "$main"
  local before pasted
  before=$(outcomes) pasted=$(pasted_logged)
  xdotool mousemove --window "$main" $((150 * scale)) $((132 * scale)) click --repeat 2 --delay 60 1
  wait_until 15 eval '[ "$(outcomes)" -gt "$before" ]' || { fail "$label: the insertion never ended"; stop_target; return; }
  local outcome; outcome=$(grep "^glyvant.platform: insertion: " "$work/main.log" | tail -1)
  if [ "$kind" = gtk ]; then
    local got; got=$(gtk_field_text)
    if [ "$(pasted_logged)" -gt "$pasted" ]; then
      [ "$got" = "$glyph" ] && pass "$label: pasted, and the field received exactly the glyph" \
        || fail "$label: said pasted, the field holds '$got'"
    elif [ -n "$got" ]; then
      fail "$label: '$outcome' while the field received '$got'"
    else
      fail "$label: said so, but nothing was pasted into the field the user came from ($outcome)"
    fi
    return
  fi
  if [ "$(pasted_logged)" -gt "$pasted" ]; then
    wait_until 10 target_has "$glyph" && pass "$label: pasted, and the field received exactly the glyph" \
      || fail "$label: said pasted, the field holds '$(tail -n 1 "$target_out")'"
  elif [ -s "$target_out" ] && ! target_has ""; then
    fail "$label: '$outcome' while the field received '$(tail -n 1 "$target_out")'"
  else
    fail "$label: said so, but nothing was pasted into the field the user came from ($outcome)"
  fi
  stop_target
}

run_on 1024x768 1
run_on 2048x1536 2
finish
