#pragma once
// Small helpers over Qt's own xcb connection, for the X11 pieces here.
#include <xcb/xcb.h>

#include <vector>

class QWidget;

namespace x11 {
// Qt's connection, or null when the program does not run on X11.
xcb_connection_t *connection();
xcb_atom_t atom(xcb_connection_t *c, const char *name);
xcb_window_t root(xcb_connection_t *c);
// A property of 32-bit items (CARDINAL, WINDOW, ATOM lists).
std::vector<uint32_t> cardinals(xcb_connection_t *c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type);
}
