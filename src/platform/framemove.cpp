#include "framemove.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <xcb/xcb.h>

namespace {
xcb_connection_t *x11Connection(QWidget *window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !window->isVisible() || !window->windowHandle())
        return nullptr;
    return x11->connection();
}
}

// The frame's extents (left, right, top, bottom) in device pixels; false
// while the window manager has not framed the window.
bool frameExtents(xcb_connection_t *c, xcb_window_t w, uint32_t ext[4])
{
    const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t *a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (!a)
        return false;
    bool ok = false;
    xcb_get_property_reply_t *p = xcb_get_property_reply(c, xcb_get_property(c, 0, w, a->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    if (p && p->format == 32 && xcb_get_property_value_length(p) == 16) {
        memcpy(ext, xcb_get_property_value(p), 4 * sizeof(uint32_t));
        ok = true;
    }
    free(p);
    free(a);
    return ok;
}

// The window's gravity from WM_NORMAL_HINTS; north-west when it sets none.
uint32_t gravity(xcb_connection_t *c, xcb_window_t w)
{
    uint32_t g = XCB_GRAVITY_NORTH_WEST;
    xcb_get_property_reply_t *p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18), nullptr);
    if (p && p->format == 32 && xcb_get_property_value_length(p) >= 18 * 4) {
        const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(p));
        if (v[0] & (1u << 9)) // PWinGravity
            g = v[17];
    }
    free(p);
    return g;
}

QRect FrameGeometry(QWidget *window)
{
    xcb_connection_t *c = x11Connection(window);
    if (!c)
        return window->frameGeometry();
    const xcb_window_t w = xcb_window_t(window->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_translate_coordinates_reply_t *at = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr);
    xcb_get_geometry_reply_t *geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    uint32_t ext[4] = {0, 0, 0, 0};
    frameExtents(c, w, ext);
    QRect frame = window->frameGeometry();
    if (at && geo) {
        const qreal dpr = window->devicePixelRatioF();
        frame = QRect(qRound((at->dst_x - int(ext[0])) / dpr), qRound((at->dst_y - int(ext[2])) / dpr),
                      qRound((geo->width + ext[0] + ext[1]) / dpr), qRound((geo->height + ext[2] + ext[3]) / dpr));
    }
    free(at);
    free(geo);
    return frame;
}

void MoveFrameTo(QWidget *window, QPoint framePos)
{
    xcb_connection_t *c = x11Connection(window);
    const xcb_window_t w = c ? xcb_window_t(window->winId()) : 0;
    uint32_t ext[4] = {0, 0, 0, 0};
    if (!c || !frameExtents(c, w, ext)) {
        window->move(framePos);
        return;
    }
    // With static gravity the window manager puts the client where asked,
    // so ask for the client's corner inside the frame; with north-west
    // gravity (the default) the position asked for is the frame's own.
    const qreal dpr = window->devicePixelRatioF();
    const bool isStatic = gravity(c, w) == XCB_GRAVITY_STATIC;
    const uint32_t xy[2] = {uint32_t(qRound(framePos.x() * dpr) + (isStatic ? int(ext[0]) : 0)),
                            uint32_t(qRound(framePos.y() * dpr) + (isStatic ? int(ext[2]) : 0))};
    xcb_configure_window(c, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, xy);
    xcb_flush(c);
}
