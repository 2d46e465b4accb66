#!/usr/bin/python3
"""A screenshot of a headless GNOME Shell into the file named: the shell
serves its screenshot interface only to a few bus names, so this takes one
of them first. usage: gnomeshot.py FILE.png"""
import sys
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
# The shell lets only a few names take screenshots.
bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
              GLib.Variant("(su)", ("org.gnome.Screenshot", 4)), None, Gio.DBusCallFlags.NONE, 3000, None)
r = bus.call_sync("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot", "Screenshot",
                  GLib.Variant("(bbs)", (False, False, sys.argv[1])), None, Gio.DBusCallFlags.NONE, 10000, None)
print(r.unpack())
