#!/usr/bin/python3
"""Where the user was typing, as a GNOME application: a GTK 4 text field
whose text is written out as a line at each change, so that a script can wait
for it; whether its window is active, at each change, on standard error.
usage: gtkfield.py TITLE"""
import sys

import gi

gi.require_version("Gtk", "4.0")
from gi.repository import Gtk  # noqa: E402


def activate(app):
    window = Gtk.ApplicationWindow(application=app, title=sys.argv[1] if len(sys.argv) > 1 else "target")
    window.set_default_size(320, 60)
    field = Gtk.Entry()
    field.connect("changed", lambda f: print(f.get_text(), flush=True))
    window.set_child(field)
    window.connect("notify::is-active",
                   lambda w, _: print("active" if w.is_active() else "inactive", file=sys.stderr, flush=True))
    window.present()


app = Gtk.Application()
app.connect("activate", activate)
app.run([])
