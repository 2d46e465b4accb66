/*
 * Pastes text into another X window: it fills the clipboard, asks the window manager to activate
 * the window and sends a synthetic Ctrl+V through XTEST. paste() picks the target and starts a
 * chain of single-shot timers; each step() reads the phase in State and polls again, moves on or
 * calls finish(), so the event loop runs in between. The running flag covers that whole chain and
 * turns away a second paste(). finish() brings the main window back, calls the hooks and emits
 * finished(); without an X connection paste() emits it directly.
 */
#include "paster.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include "x11util.h"

#include <xcb/xtest.h>

namespace {
// The longest that step() polls in each of its two waits. The clock restarts between them, so time
// spent on activation is not taken from the wait for the modifiers.
constexpr int kActivateWaitMs = 600;
constexpr int kReleaseWaitMs = 1500;

using x11::atom;
using x11::cardinals;
using x11::root;
xcb_connection_t *connection() { return x11::connection(); }

// The window manager publishes the active window as a property of the root window; an empty
// reading becomes XCB_WINDOW_NONE.
xcb_window_t activeWindow(xcb_connection_t *c)
{
    const auto v = cardinals(c, root(c), atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    return v.empty() ? xcb_window_t(XCB_WINDOW_NONE) : v.front();
}

// The first visible client below ours in the window manager's stacking order.
xcb_window_t windowBelow(xcb_connection_t *c, const QList<WId> &own)
{
    const xcb_window_t r = root(c);
    const auto stack = cardinals(c, r, atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW); // bottom to top
    const auto desk = cardinals(c, r, atom(c, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
    const xcb_atom_t typeAtom = atom(c, "_NET_WM_WINDOW_TYPE"), dock = atom(c, "_NET_WM_WINDOW_TYPE_DOCK"),
                     desktop = atom(c, "_NET_WM_WINDOW_TYPE_DESKTOP"), stateAtom = atom(c, "_NET_WM_STATE"),
                     hidden = atom(c, "_NET_WM_STATE_HIDDEN"), deskAtom = atom(c, "_NET_WM_DESKTOP");
    // The index of our topmost window. With a stack of A, B, ours, C from the bottom up it is 2,
    // so the search starts at B and never looks at C. When none of ours is listed it stays -1 and
    // the search starts at the very top.
    int mine = -1;
    for (int i = int(stack.size()) - 1; i >= 0; --i)
        if (own.contains(WId(stack[size_t(i)]))) {
            mine = i;
            break;
        }
    for (int i = (mine < 0 ? int(stack.size()) : mine) - 1; i >= 0; --i) {
        const xcb_window_t w = stack[size_t(i)];
        if (own.contains(WId(w)))
            continue;
        // A window destroyed since the list was read gives a null reply and is skipped like an
        // unmapped one. The reply is ours to free.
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
        // 0xFFFFFFFF marks a window shown on all desktops. When either desktop property is missing
        // there is nothing to compare, and the window is accepted.
        if (!d.empty() && !desk.empty() && d.front() != 0xFFFFFFFF && d.front() != desk.front())
            continue;
        return w;
    }
    return XCB_WINDOW_NONE;
}

// Only sends the request, to the root window where the window manager listens. Nothing here tells
// whether it was granted, so step() has to poll activeWindow().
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

// Finds the first keycode that carries the keysym in any of its columns; 0 means none, as X
// keycodes start at 8. The table is flat, with per entries for each keycode: with first 8 and per
// 7, entry 38 is k 5 and j 3, which gives keycode 13.
xcb_keycode_t keycodeFor(xcb_connection_t *c, uint32_t keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *r =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, xcb_keycode_t(first), uint8_t(count)), nullptr);
    xcb_keycode_t found = 0;
    if (r) {
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(r);
        const int per = r->keysyms_per_keycode;
        for (int k = 0; k < count && !found; ++k)
            for (int j = 0; j < per; ++j)
                if (syms[k * per + j] == keysym) {
                    found = xcb_keycode_t(first + k);
                    break;
                }
    }
    free(r);
    return found;
}

void fakeKey(xcb_connection_t *c, uint8_t type, xcb_keycode_t code)
{
    xcb_test_fake_input(c, type, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
}
}

struct Paster::State {
    enum Phase { WaitActive, WaitRelease, Pause } phase = WaitActive;
    QElapsedTimer clock;
    xcb_window_t target = XCB_WINDOW_NONE;
};

Paster::Paster(Hooks hooks, QObject *parent) : QObject(parent), h(std::move(hooks)) {}
// The pending timers have this object as their context, so none of them fires once it is gone.
Paster::~Paster() { delete s; }

bool Paster::available() { return connection() != nullptr; }

void Paster::paste(const QString &text)
{
    if (running)
        return;
    QGuiApplication::clipboard()->setText(text);
    xcb_connection_t *c = connection();
    if (!c) {
        if (h.notice)
            h.notice(QStringLiteral("クリップボードにコピーしました（このウィンドウシステムでは貼り付けできません）．"));
        emit finished(false);
        return;
    }
    running = true;
    if (h.setStayOnTop)
        h.setStayOnTop(false);
    QList<WId> own;
    if (h.ownWindows)
        for (QWidget *w : h.ownWindows())
            if (w && w->windowHandle())
                own << w->winId();
    // finish() leaves the State of a run in place; it is freed here by the next run, or by the
    // destructor.
    delete s;
    s = new State;
    s->target = windowBelow(c, own);
    if (s->target != XCB_WINDOW_NONE)
        requestActive(c, s->target, activeWindow(c));
    s->clock.start();
    QTimer::singleShot(10, this, [this] { step(); });
}

void Paster::step()
{
    xcb_connection_t *c = connection();
    if (!c || !s)
        return finish(false);
    switch (s->phase) {
    case State::WaitActive:
        // Keys sent before the target is active would reach our own window.
        if (s->target != XCB_WINDOW_NONE && activeWindow(c) != s->target && s->clock.elapsed() < kActivateWaitMs) {
            QTimer::singleShot(15, this, [this] { step(); });
            return;
        }
        s->phase = State::WaitRelease;
        s->clock.restart();
        [[fallthrough]];
    case State::WaitRelease:
        // Modifiers still held from the double-click would turn Ctrl+V into Ctrl+Shift+V.
        if (QGuiApplication::queryKeyboardModifiers() != Qt::NoModifier && s->clock.elapsed() < kReleaseWaitMs) {
            QTimer::singleShot(15, this, [this] { step(); });
            return;
        }
        {
            // Looked up anew for each paste, because the keycode behind a keysym depends on the
            // keyboard mapping in force.
            const xcb_keycode_t ctrl = keycodeFor(c, 0xffe3), v = keycodeFor(c, 0x0076);
            if (ctrl && v) {
                // Ctrl goes down before V and comes up after it, or the target would see a plain
                // v. The requests are only queued until the flush.
                fakeKey(c, XCB_KEY_PRESS, ctrl);
                fakeKey(c, XCB_KEY_PRESS, v);
                fakeKey(c, XCB_KEY_RELEASE, v);
                fakeKey(c, XCB_KEY_RELEASE, ctrl);
                xcb_flush(c);
            }
        }
        s->phase = State::Pause;
        // The clipboard must keep being served while the target reads it.
        QTimer::singleShot(100, this, [this] { step(); });
        return;
    case State::Pause:
        finish(true);
        return;
    }
}

// running is cleared before the hooks and finished() are called, so a handler may start the next
// paste() from there.
void Paster::finish(bool pasted)
{
    running = false;
    if (QWidget *m = h.main) {
        m->raise();
        m->activateWindow();
        if (xcb_connection_t *c = connection(); c && m->windowHandle())
            requestActive(c, xcb_window_t(m->winId()), activeWindow(c));
    }
    if (h.setStayOnTop)
        h.setStayOnTop(true);
    if (h.afterPaste)
        h.afterPaste();
    emit finished(pasted);
}
