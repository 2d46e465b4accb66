#!/usr/bin/python3
"""A screenshot of a headless KWin into the PNG file named, through KWin's
ScreenShot2 interface (KWin started with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1).
usage: kwinshot.py FILE.png"""
import os
import struct
import sys
import threading
import zlib

from gi.repository import Gio, GLib

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
read_end, write_end = os.pipe()
fds = Gio.UnixFDList.new()
index = fds.append(write_end)
chunks = []


def drain():
    # KWin writes the pixels while the call is answered: read meanwhile.
    while chunk := os.read(read_end, 1 << 20):
        chunks.append(chunk)


reader = threading.Thread(target=drain, daemon=True)
reader.start()
result, _ = bus.call_with_unix_fd_list_sync(
    "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureActiveScreen",
    GLib.Variant("(a{sv}h)", ({"native-resolution": GLib.Variant("b", True)}, index)),
    GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, 10000, fds, None)
os.close(write_end)
reader.join(10)
meta = result.unpack()[0]
width, height, stride = meta["width"], meta["height"], meta["stride"]
data = b"".join(chunks)
rows = bytearray()
for y in range(height):
    row = data[y * stride:y * stride + width * 4]
    rows.append(0)
    # 32-bit little-endian pixels: B G R A in memory
    rgb = bytearray(width * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = row[2::4], row[1::4], row[0::4]
    rows += rgb


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)


with open(sys.argv[1], "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 1)) + chunk(b"IEND", b""))
