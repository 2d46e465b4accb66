#include "framemove.h"

#include "x11util.h"

#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {
xcb_connection_t *x11Connection(QWidget *window)
{
    if (!window->isVisible() || !window->windowHandle())
        return nullptr;
    return x11::connection();
}

// The frame's extents (left, right, top, bottom) in device pixels; false
// while the window manager has not framed the window.
bool frameExtents(xcb_connection_t *c, xcb_window_t w, uint32_t ext[4])
{
    const auto v = x11::cardinals(c, w, x11::atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    if (v.size() != 4)
        return false;
    std::copy(v.begin(), v.end(), ext);
    return true;
}

// The window's gravity from WM_NORMAL_HINTS; north-west when it sets none.
uint32_t gravity(xcb_connection_t *c, xcb_window_t w)
{
    const auto v = x11::cardinals(c, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
    if (v.size() >= 18 && (v[0] & (1u << 9))) // PWinGravity
        return v[17];
    return XCB_GRAVITY_NORTH_WEST;
}
}

QRect FrameGeometry(QWidget *window)
{
    xcb_connection_t *c = x11Connection(window);
    if (!c)
        return window->frameGeometry();
    const xcb_window_t w = xcb_window_t(window->winId());
    xcb_translate_coordinates_reply_t *at =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, x11::root(c), 0, 0), nullptr);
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
