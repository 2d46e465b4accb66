#include "x11platform.h"

#include "insertionroute.h"
#include "x11keys.h"

#include <cmath>

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {
// Qt's connection, or null when the program does not run on X11.
xcb_connection_t *connection()
{
    auto *native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return native ? native->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

xcb_window_t root(xcb_connection_t *c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// A property of 32-bit items (CARDINAL, WINDOW, ATOM lists).
std::vector<uint32_t> cardinals(xcb_connection_t *c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type)
{
    std::vector<uint32_t> out;
    xcb_get_property_reply_t *r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 4096), nullptr);
    if (r && r->format == 32) {
        const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(r));
        out.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    free(r);
    return out;
}

// The connection when the window is shown on X11.
xcb_connection_t *connectionFor(const QWidget *window)
{
    if (!window->isVisible() || !window->windowHandle())
        return nullptr;
    return connection();
}

// The frame's extents (left, right, top, bottom) in device pixels; false
// while the window manager has not framed the window.
bool frameExtents(xcb_connection_t *c, xcb_window_t w, uint32_t ext[4])
{
    const auto v = cardinals(c, w, atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    if (v.size() != 4)
        return false;
    std::copy(v.begin(), v.end(), ext);
    return true;
}

// The window's gravity from WM_NORMAL_HINTS; north-west when it sets none.
uint32_t gravity(xcb_connection_t *c, xcb_window_t w)
{
    const auto v = cardinals(c, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
    if (v.size() >= 18 && (v[0] & (1u << 9))) // PWinGravity
        return v[17];
    return XCB_GRAVITY_NORTH_WEST;
}

xcb_window_t activeWindow(xcb_connection_t *c)
{
    const auto v = cardinals(c, root(c), atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    return v.empty() ? xcb_window_t(XCB_WINDOW_NONE) : v.front();
}

bool isOurs(xcb_window_t w);

// A client of this process: one of our windows (the variant window, the
// panel, the palette, a menu) whether or not Qt still knows it, and any
// window that says it is ours (_NET_WM_PID).
bool ownClient(xcb_connection_t *c, xcb_window_t w, xcb_atom_t pidAtom)
{
    if (isOurs(w))
        return true;
    const auto pid = cardinals(c, w, pidAtom, XCB_ATOM_CARDINAL);
    return !pid.empty() && pid.front() == uint32_t(QCoreApplication::applicationPid());
}

// The first visible client below ours in the window manager's stacking
// order; none of ours is ever that window.
xcb_window_t windowBelow(xcb_connection_t *c)
{
    const xcb_window_t r = root(c);
    const auto stack = cardinals(c, r, atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW); // bottom to top
    const auto desk = cardinals(c, r, atom(c, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
    const xcb_atom_t typeAtom = atom(c, "_NET_WM_WINDOW_TYPE"), dock = atom(c, "_NET_WM_WINDOW_TYPE_DOCK"),
                     desktop = atom(c, "_NET_WM_WINDOW_TYPE_DESKTOP"), stateAtom = atom(c, "_NET_WM_STATE"),
                     hidden = atom(c, "_NET_WM_STATE_HIDDEN"), deskAtom = atom(c, "_NET_WM_DESKTOP"),
                     pidAtom = atom(c, "_NET_WM_PID");
    std::vector<bool> own(stack.size());
    int mine = -1;
    for (size_t i = 0; i < stack.size(); ++i)
        if ((own[i] = ownClient(c, stack[i], pidAtom)))
            mine = int(i);
    for (int i = (mine < 0 ? int(stack.size()) : mine) - 1; i >= 0; --i) {
        const xcb_window_t w = stack[size_t(i)];
        if (own[size_t(i)])
            continue;
        xcb_get_window_attributes_reply_t *a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
        if (!viewable)
            continue;
        const auto types = cardinals(c, w, typeAtom, XCB_ATOM_ATOM);
        if (std::find(types.begin(), types.end(), dock) != types.end()
            || std::find(types.begin(), types.end(), desktop) != types.end())
            continue;
        const auto states = cardinals(c, w, stateAtom, XCB_ATOM_ATOM);
        if (std::find(states.begin(), states.end(), hidden) != states.end())
            continue;
        const auto d = cardinals(c, w, deskAtom, XCB_ATOM_CARDINAL);
        if (!d.empty() && !desk.empty() && d.front() != 0xFFFFFFFF && d.front() != desk.front())
            continue;
        return w;
    }
    return XCB_WINDOW_NONE;
}

void requestActive(xcb_connection_t *c, xcb_window_t w, xcb_window_t current)
{
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = atom(c, "_NET_ACTIVE_WINDOW");
    ev.data.data32[0] = 2; // a pager-like request: honoured without focus-stealing rules
    ev.data.data32[1] = XCB_CURRENT_TIME;
    ev.data.data32[2] = current;
    xcb_send_event(c, 0, root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&ev));
    xcb_flush(c);
}

bool isOurs(xcb_window_t w)
{
    if (w == XCB_WINDOW_NONE)
        return false;
    const QWindowList windows = QGuiApplication::allWindows();
    return std::any_of(windows.begin(), windows.end(), [w](QWindow *q) { return q->handle() && q->winId() == WId(w); });
}

bool viewable(xcb_connection_t *c, xcb_window_t w)
{
    xcb_get_window_attributes_reply_t *a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool yes = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    free(a);
    return yes;
}
}

// The window system of a paste: Qt's xcb connection.
class X11Platform::Windows : public ForeignWindows {
public:
    Windows(const X11Platform &platform) : platform(platform) {}
    ForeignWindow previousWindow() override
    {
        xcb_connection_t *c = connection();
        if (!c)
            return 0;
        if (platform.session == Session::Xwayland) {
            // Only an X window that is still on the screen.
            const xcb_window_t w = platform.history.previous();
            return w != XCB_WINDOW_NONE && viewable(c, w) ? w : 0;
        }
        return windowBelow(c);
    }
    ForeignWindow activeWindow() override
    {
        xcb_connection_t *c = connection();
        return c ? ::activeWindow(c) : 0;
    }
    void requestActive(ForeignWindow w) override
    {
        if (xcb_connection_t *c = connection())
            ::requestActive(c, w, ::activeWindow(c));
    }
    bool canTypePaste() override
    {
        if (!keys)
            keys = XPasteKeys::onQtConnection();
        return keys && keys->canTypePaste();
    }
    bool modifiersHeld() override { return PasteBlockedBy(QGuiApplication::queryKeyboardModifiers()); }
    void typePaste() override
    {
        if (keys)
            keys->typePaste();
    }

private:
    const X11Platform &platform;
    std::unique_ptr<XPasteKeys> keys;
};

// Follows the active window of the X server, for the Xwayland session.
class X11Platform::ActiveWindowWatch : public QAbstractNativeEventFilter {
public:
    explicit ActiveWindowWatch(ActiveWindowHistory &history) : history(history)
    {
        clock.start();
        xcb_connection_t *c = connection();
        activeAtom = atom(c, "_NET_ACTIVE_WINDOW");
        rootWindow = root(c);
        // Qt listens to the root window's properties already; ask anyway,
        // keeping what it asked for.
        xcb_get_window_attributes_reply_t *a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, rootWindow), nullptr);
        const uint32_t mask = (a ? a->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
        free(a);
        xcb_change_window_attributes(c, rootWindow, XCB_CW_EVENT_MASK, &mask);
        const xcb_window_t now = ::activeWindow(c);
        history.activated(now, isOurs(now), clock.elapsed());
    }
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *e = static_cast<const xcb_generic_event_t *>(message);
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *p = static_cast<const xcb_property_notify_event_t *>(message);
        if (p->window == rootWindow && p->atom == activeAtom)
            if (xcb_connection_t *c = connection()) {
                const xcb_window_t w = ::activeWindow(c);
                history.activated(w, isOurs(w), clock.elapsed());
            }
        return false;
    }

private:
    ActiveWindowHistory &history;
    QElapsedTimer clock;
    xcb_atom_t activeAtom = XCB_ATOM_NONE;
    xcb_window_t rootWindow = XCB_WINDOW_NONE;
};

X11Platform::X11Platform(Session session) : session(session), windows(std::make_unique<Windows>(*this))
{
    route = std::make_unique<KeysRoute>(InsertionWay::XTestPaste, *windows);
    adopt(route.get());
    if (session == Session::Xwayland) {
        watch = std::make_unique<ActiveWindowWatch>(history);
        qGuiApp->installNativeEventFilter(watch.get());
    }
}

X11Platform::~X11Platform()
{
    if (watch && qGuiApp)
        qGuiApp->removeNativeEventFilter(watch.get());
}

SessionKind X11Platform::sessionKind() const { return session == Session::X11 ? SessionKind::X11 : SessionKind::Xwayland; }

bool X11Platform::xtestReady() const
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    const xcb_query_extension_reply_t *test = xcb_get_extension_data(c, &xcb_test_id); // asked once per connection
    return test && test->present;
}

PreviousWindowKind X11Platform::previousWindowKind() const
{
    // On X11 every window is an X window: the one below ours, found when the paste starts.
    if (session == Session::X11)
        return PreviousWindowKind::X;
    xcb_connection_t *c = connection();
    const xcb_window_t w = history.previous();
    if (c && w != XCB_WINDOW_NONE && viewable(c, w))
        return PreviousWindowKind::X;
    return PreviousWindowKind::Unknown;
}

InsertionRoute *X11Platform::xtestRoute() { return route.get(); }

bool X11Platform::canStayOnTop() const
{
    xcb_connection_t *c = connection();
    if (!c)
        return PlainPlatform::canStayOnTop();
    // A window manager that speaks EWMH lists the states it keeps; one that
    // does not list "above" ignores the request.
    const auto supported = cardinals(c, root(c), atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return supported.empty() || std::find(supported.begin(), supported.end(), atom(c, "_NET_WM_STATE_ABOVE")) != supported.end();
}

bool X11Platform::available() { return connection() != nullptr; }

QRect X11Platform::frameGeometry(const QWidget *window) const
{
    xcb_connection_t *c = connectionFor(window);
    if (!c)
        return window->frameGeometry();
    const xcb_window_t w = xcb_window_t(window->winId());
    xcb_translate_coordinates_reply_t *at =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root(c), 0, 0), nullptr);
    xcb_get_geometry_reply_t *geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    uint32_t ext[4] = {0, 0, 0, 0};
    frameExtents(c, w, ext);
    QRect frame = window->frameGeometry();
    if (at && geo) {
        // The smallest rectangle of our pixels that holds every screen pixel
        // of the frame: at a fractional or double scale, rounding each edge
        // to the nearest would let a window placed from it cross the screen's
        // edge by a pixel.
        const qreal dpr = window->devicePixelRatioF();
        const int left = at->dst_x - int(ext[0]), top = at->dst_y - int(ext[2]);
        const int right = left + geo->width + int(ext[0] + ext[1]), bottom = top + geo->height + int(ext[2] + ext[3]);
        const int l = int(std::floor(left / dpr)), t = int(std::floor(top / dpr));
        frame = QRect(l, t, int(std::ceil(right / dpr)) - l, int(std::ceil(bottom / dpr)) - t);
    }
    free(at);
    free(geo);
    return frame;
}

QMargins X11Platform::frameMargins(const QWidget *window) const
{
    xcb_connection_t *c = connectionFor(window);
    uint32_t ext[4] = {0, 0, 0, 0};
    if (!c || !frameExtents(c, xcb_window_t(window->winId()), ext))
        return Platform::frameMargins(window);
    // Our pixels that hold the extents' screen pixels.
    const qreal dpr = window->devicePixelRatioF();
    auto side = [dpr](uint32_t v) { return int(std::ceil(qreal(std::min<uint32_t>(v, 1u << 16)) / dpr)); };
    return {side(ext[0]), side(ext[2]), side(ext[1]), side(ext[3])};
}

void X11Platform::moveFrameTo(QWidget *window, QPoint pos) const
{
    xcb_connection_t *c = connectionFor(window);
    const xcb_window_t w = c ? xcb_window_t(window->winId()) : 0;
    uint32_t ext[4] = {0, 0, 0, 0};
    if (!c || !frameExtents(c, w, ext)) {
        window->move(pos);
        return;
    }
    // With static gravity the window manager puts the client where asked,
    // so ask for the client's corner inside the frame; with north-west
    // gravity (the default) the position asked for is the frame's own.
    const qreal dpr = window->devicePixelRatioF();
    const bool isStatic = gravity(c, w) == XCB_GRAVITY_STATIC;
    const uint32_t xy[2] = {uint32_t(qRound(pos.x() * dpr) + (isStatic ? int(ext[0]) : 0)),
                            uint32_t(qRound(pos.y() * dpr) + (isStatic ? int(ext[2]) : 0))};
    xcb_configure_window(c, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, xy);
    xcb_flush(c);
}

void X11Platform::activate(QWidget *window, const QString &token)
{
    Platform::activate(window, token);
    // Qt's own request may be refused as focus stealing.
    if (xcb_connection_t *c = connection(); c && window->windowHandle())
        requestActive(c, xcb_window_t(window->winId()), activeWindow(c));
}
