#!/usr/bin/python3
"""Where the user was typing, as a GNOME application: a GTK 4 text field
whose text is written out as a line at each change, so that a script can wait
for it; whether its window is active, at each change, on standard error,
after the monotonic clock's seconds (those of the program's %{time boot}).
usage: gtkfield.py TITLE"""
import sys
import time

import gi

gi.require_version("Gtk", "4.0")
from gi.repository import Gtk  # noqa: E402


def note(what):
    print("%.3f %s" % (time.monotonic(), what), file=sys.stderr, flush=True)


def activate(app):
    window = Gtk.ApplicationWindow(application=app, title=sys.argv[1] if len(sys.argv) > 1 else "target")
    window.set_default_size(320, 60)
    field = Gtk.Entry()
    field.connect("changed", lambda f: (print(f.get_text(), flush=True), note("text")))
    window.set_child(field)
    window.connect("notify::is-active", lambda w, _: note("active" if w.is_active() else "inactive"))
    window.present()


app = Gtk.Application()
app.connect("activate", activate)
app.run([])
