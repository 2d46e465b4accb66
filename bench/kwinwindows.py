#!/usr/bin/python3
"""KWin's windows, in the order they came, one a line: active (1/0), kept above (1/0),
x y width height of the frame, wayland or x11, the program's class, caption. KWin tells this only
to its own scripts, whose print() goes to KWin's output: the script is
loaded through KWin's D-Bus scripting interface and its line is read back
from KWIN_LOG. usage: kwinwindows.py KWIN_LOG"""
import json
import os
import sys
import tempfile
import time

from gi.repository import Gio, GLib

log = sys.argv[1]
marker = "glyvant-windows-%d-%d" % (os.getpid(), int(time.monotonic() * 1000))
script = """
var out = [];
var windows = workspace.clientList();
for (var i = 0; i < windows.length; i++) {
  var w = windows[i];
  if (!w.normalWindow && !w.dialog && !w.utility) continue;
  var g = w.frameGeometry;
  out.push([w.active ? 1 : 0, w.keepAbove ? 1 : 0, g.x, g.y, g.width, g.height, w.windowId ? "x11" : "wayland",
            String(w.resourceClass || "-").replace(/ /g, "_"), w.caption]);
}
print("%s " + JSON.stringify(out));
""" % marker
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def scripting(method, args=None, reply=None):
    return bus.call_sync("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", method, args,
                         GLib.VariantType(reply) if reply else None, Gio.DBusCallFlags.NONE, 5000, None)


with tempfile.NamedTemporaryFile("w", suffix=".js", delete=False) as f:
    f.write(script)
try:
    scripting("loadScript", GLib.Variant("(ss)", (f.name, marker)), "(i)")
    scripting("start")
    line = None
    deadline = time.monotonic() + 5
    while line is None and time.monotonic() < deadline:
        with open(log, encoding="utf-8", errors="replace") as kwin:
            for text in kwin:
                if marker + " " in text:
                    line = text.split(marker + " ", 1)[1]
        time.sleep(0.05)
    scripting("unloadScript", GLib.Variant("(s)", (marker,)))
finally:
    os.unlink(f.name)
if line is None:
    sys.exit("kwinwindows: KWin's script did not answer")
for window in json.loads(line):
    print(*window)
