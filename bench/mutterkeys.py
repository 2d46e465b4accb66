#!/usr/bin/python3
"""Keys and clicks for a headless GNOME Shell, which has no input devices,
through Mutter's own remote-desktop interface (no consent dialog: it is what
the portal itself uses). One session for the whole run: ending one takes the
keyboard from the focused window, and the first key of a new one only gives
the window the keyboard, it is not delivered. Commands come one a line on
standard input, each answered with "ok":
  press KEY...    each pressed and released      combo MOD KEY   MOD held around KEY
  click X Y       the left button at X,Y         dclick X Y      a double click there
  wait SECONDS"""
import sys
import time

from gi.repository import Gio, GLib

CODES = {"shift": 42, "ctrl": 29, "alt": 56, "tab": 15, "enter": 28, "home": 102, "down": 108, "up": 103,
         "f10": 68, "s": 31, "v": 47, "space": 57, "escape": 1, "left": 105, "right": 106}

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(path, iface, method, args=None, reply=None):
    return bus.call_sync("org.gnome.Mutter.RemoteDesktop", path, iface, method, args,
                         GLib.VariantType(reply) if reply else None, Gio.DBusCallFlags.NONE, 5000, None)


session = call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop", "CreateSession",
               None, "(o)").unpack()[0]
iface = "org.gnome.Mutter.RemoteDesktop.Session"
call(session, iface, "Start")
time.sleep(0.5)  # the new virtual keyboard joins the seat a moment after


def key(name, pressed):
    call(session, iface, "NotifyKeyboardKeycode", GLib.Variant("(ub)", (CODES[name], pressed)))
    time.sleep(0.08)  # pacing, as a hand on a keyboard


def run(args):
    while args:
        word = args.pop(0)
        if word == "wait":
            time.sleep(float(args.pop(0)))
        elif word == "combo":
            mod, k = args.pop(0), args.pop(0)
            key(mod, True)
            key(k, True)
            key(k, False)
            key(mod, False)
        elif word in ("click", "dclick"):
            # From the bottom-right corner (the top-left one opens the overview):
            # relative motion is all there is without a screen stream.
            x, y = float(args.pop(0)), float(args.pop(0))
            call(session, iface, "NotifyPointerMotionRelative", GLib.Variant("(dd)", (5000.0, 5000.0)))
            time.sleep(0.1)
            call(session, iface, "NotifyPointerMotionRelative", GLib.Variant("(dd)", (x - 1279, y - 1023)))
            time.sleep(0.1)
            for pressed in (True, False) * (2 if word == "dclick" else 1):
                call(session, iface, "NotifyPointerButton", GLib.Variant("(ib)", (0x110, pressed)))
                time.sleep(0.05)
        elif word == "press":
            while args and args[0] in CODES:
                k = args.pop(0)
                key(k, True)
                key(k, False)
        else:
            print("mutterkeys: not understood: " + word, file=sys.stderr)
            return


print("ready", flush=True)
for line in sys.stdin:
    run(line.split())
    print("ok", flush=True)
try:
    call(session, iface, "Stop")
except GLib.Error:
    pass  # the shell has gone first

