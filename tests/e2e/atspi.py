#!/usr/bin/python3
"""Reads the program's accessibility tree as a screen reader does (AT-SPI).

usage: atspi.py cells            names of the glyph grid's first cells, one a line
       atspi.py cellsize         width and height of the glyph grid's first cell
       atspi.py find TEXT        exit 0 when an object's name contains TEXT
       atspi.py panel            the information panel's values, "caption<TAB>value"
       atspi.py menu             the entries of an open menu, one a line (waits for one)
"""
import sys
import time

import pyatspi


def application(name="Glyvant", seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    sys.exit("no application %s in the accessibility tree" % name)


def walk(node, depth=0, limit=8):
    yield node
    if depth >= limit:
        return
    try:
        count = node.childCount
    except Exception:
        return
    # tables list every cell: the first rows are enough
    for i in range(min(count, 40)):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1, limit)


def role(node):
    try:
        return node.getRoleName()
    except Exception:
        return ""


def glyph_grid(app):
    for node in walk(app):
        if role(node) == "table" and node.name == "字形":
            return node
    sys.exit("no glyph grid named 字形")


def main():
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    app = application()
    if command == "cells":
        grid = glyph_grid(app)
        for i in range(min(grid.childCount, 10)):
            cell = grid.getChildAtIndex(i)
            if role(cell) == "table cell":
                print(cell.name)
    elif command == "cellsize":
        grid = glyph_grid(app)
        for i in range(grid.childCount):
            cell = grid.getChildAtIndex(i)
            if role(cell) == "table cell":
                box = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                print(box.width, box.height)
                return
        sys.exit("no cell")
    elif command == "find":
        text = sys.argv[2]
        end = time.time() + 5
        while time.time() < end:
            for node in walk(application()):
                if text in (node.name or ""):
                    print(node.name)
                    return
            time.sleep(0.2)
        sys.exit("nothing named with %s" % text)
    elif command == "panel":
        for node in walk(app, limit=12):
            if role(node) == "label" and node.description and node.name:
                print("%s\t%s" % (node.name, node.description.replace("\n", " / ")))
    elif command == "menu":
        end = time.time() + 5
        while time.time() < end:
            for node in walk(application(), limit=3):
                if role(node) == "menu" or role(node) == "popup menu":
                    entries = [node.getChildAtIndex(i) for i in range(node.childCount)]
                    names = [e.name for e in entries if e is not None and role(e) == "menu item" and e.name]
                    if names:
                        print("\n".join(names))
                        return
            time.sleep(0.2)
        sys.exit("no open menu in the tree")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
