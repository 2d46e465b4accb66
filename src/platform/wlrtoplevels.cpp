/*
 * Keeps a connection to the compositor on which listeners fill one shared State: the toplevels,
 * which of them is active, the activation history and the seat's keymap. connectTo() binds the
 * globals and collects the first events; after that pump() drives everything, run by a socket
 * notifier and by the window queries. typePaste() first offers the job to an X window, else
 * uploads a keymap made for the text and queues its keys. Each key is followed by a sync whose
 * answer, dispatched in pump(), sends the next one, until the seat's keymap is put back and the
 * result is set.
 */
#include "wlrtoplevels.h"

#include "insertionway.h"
#include "platform.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"
#ifdef GLYVANT_WITH_X11
#include "x11keys.h"
#endif

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <cstring>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#include <wayland-client.h>

namespace {
constexpr uint32_t kActivatedState = ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;

// Its address is the listener's user data, so it has to stay in place as long as the handle lives.
// activatedNow collects what a state event says; activated is the value as of the last done event,
// and comparing the two shows a change.
struct Toplevel {
    zwlr_foreign_toplevel_handle_v1 *handle = nullptr;
    ForeignWindow id = 0;
    QString appId, title;
    bool activated = false, activatedNow = false, closed = false;
    WlrToplevels::State *owner = nullptr;
};

// An anonymous file holding the keymap, as the protocol passes it.
int keymapFile(const QByteArray &keymap)
{
    // The caller owns the returned descriptor and closes it after passing it on; -1 means no file
    // could be made or filled.
    const int fd = memfd_create("glyvant-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    // With its terminating zero, as compositors read it.
    const QByteArray data = keymap + '\0';
    // A short write counts as failure too: a truncated keymap would not parse.
    if (::write(fd, data.constData(), size_t(data.size())) != data.size()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Milliseconds since the first call, one clock for both the history and the key events. Wraps to 0
// after about 49 days.
uint32_t nowMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return uint32_t(clock.elapsed());
}
}

struct WlrToplevels::State {
    wl_display *display = nullptr;
    wl_registry *registry = nullptr;
    wl_seat *seat = nullptr;
    wl_keyboard *keyboard = nullptr;
    zwlr_foreign_toplevel_manager_v1 *manager = nullptr;
    zwp_virtual_keyboard_manager_v1 *keyboards = nullptr;
    zwp_virtual_keyboard_v1 *virtualKeyboard = nullptr;
    // Held by pointer so that growing the vector does not move a Toplevel libwayland points at.
    // Closed ones stay in the list, marked, until State goes.
    std::vector<std::unique_ptr<Toplevel>> toplevels;
    // Ids start at 1 and are not reused, which leaves 0 free to mean no window and keeps an old id
    // from naming a newer one.
    ForeignWindow nextId = 1;
    ForeignWindow active = 0;
    ActiveWindowHistory history;
    QStringList ours;
    QByteArray seatKeymap; // the seat's own, given back after typing
    bool typing = false;
    // Keys are evdev codes, not the xkb ones in the keymap, which are 8 higher.
    std::vector<std::pair<uint32_t, uint32_t>> keys; // key, state: still to send
    wl_callback *pacing = nullptr; // the compositor's answer to the key sent last
#ifdef GLYVANT_WITH_X11
    std::unique_ptr<XPasteKeys> x;
    bool xTried = false;
#endif

    Toplevel *find(ForeignWindow id)
    {
        for (auto &t : toplevels)
            if (t->id == id && !t->closed)
                return t.get();
        return nullptr;
    }
    bool isOurs(const Toplevel &t) const { return ours.contains(t.appId, Qt::CaseInsensitive); }

    // Also runs when connectTo() gives up halfway, hence the null checks. The proxies go before
    // the display, since destroying one uses the connection. A pending pacing callback goes too,
    // so its listener cannot run on an object that is gone.
    ~State()
    {
        if (pacing)
            wl_callback_destroy(pacing);
        for (auto &t : toplevels)
            zwlr_foreign_toplevel_handle_v1_destroy(t->handle);
        if (virtualKeyboard)
            zwp_virtual_keyboard_v1_destroy(virtualKeyboard);
        if (keyboards)
            zwp_virtual_keyboard_manager_v1_destroy(keyboards);
        if (manager)
            zwlr_foreign_toplevel_manager_v1_destroy(manager);
        if (keyboard)
            wl_keyboard_destroy(keyboard);
        if (seat)
            wl_seat_destroy(seat);
        if (registry)
            wl_registry_destroy(registry);
        if (display)
            wl_display_disconnect(display);
    }
};

namespace {
using State = WlrToplevels::State;

const zwlr_foreign_toplevel_handle_v1_listener kToplevelListener = {
    .title = [](void *data, zwlr_foreign_toplevel_handle_v1 *, const char *title) {
        static_cast<Toplevel *>(data)->title = QString::fromUtf8(title);
    },
    .app_id = [](void *data, zwlr_foreign_toplevel_handle_v1 *, const char *id) {
        static_cast<Toplevel *>(data)->appId = QString::fromUtf8(id);
    },
    .output_enter = [](void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {},
    .output_leave = [](void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {},
    .state = [](void *data, zwlr_foreign_toplevel_handle_v1 *, wl_array *states) {
        // The array lists the states that hold now, so activation missing from it means inactive.
        // Nothing is acted on until done, which closes a group of changes.
        auto *t = static_cast<Toplevel *>(data);
        t->activatedNow = false;
        const auto *s = static_cast<const uint32_t *>(states->data);
        for (size_t i = 0; i < states->size / sizeof(uint32_t); ++i)
            if (s[i] == kActivatedState)
                t->activatedNow = true;
    },
    .done = [](void *data, zwlr_foreign_toplevel_handle_v1 *) {
        auto *t = static_cast<Toplevel *>(data);
        State &st = *t->owner;
        // Works in either order. Say window 5 loses the focus to 7: if 7 reports first, active
        // becomes 7 and the later report of 5 leaves it alone, as active is no longer 5; if 5
        // reports first, active goes to 0 and then to 7.
        if (t->activatedNow && !t->activated) {
            st.active = t->id;
            // Only activations count: the one that loses the focus says so
            // before or after the one that gains it.
            st.history.activated(t->id, st.isOurs(*t), nowMs());
        } else if (!t->activatedNow && t->activated && st.active == t->id) {
            st.active = 0;
        }
        t->activated = t->activatedNow;
    },
    .closed = [](void *data, zwlr_foreign_toplevel_handle_v1 *) {
        auto *t = static_cast<Toplevel *>(data);
        // Only marked, not erased: the handle is still to be destroyed by State, and find()
        // already passes over it.
        t->closed = true;
        if (t->owner->active == t->id)
            t->owner->active = 0;
    },
    .parent = [](void *, zwlr_foreign_toplevel_handle_v1 *, zwlr_foreign_toplevel_handle_v1 *) {},
};

const zwlr_foreign_toplevel_manager_v1_listener kManagerListener = {
    .toplevel = [](void *data, zwlr_foreign_toplevel_manager_v1 *, zwlr_foreign_toplevel_handle_v1 *handle) {
        auto &st = *static_cast<State *>(data);
        auto t = std::make_unique<Toplevel>();
        t->handle = handle;
        t->id = st.nextId++;
        t->owner = &st;
        // The listener must be set within this event, before the handle's title, app id and state
        // are dispatched, or they would be lost.
        zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kToplevelListener, t.get());
        st.toplevels.push_back(std::move(t));
    },
    .finished = [](void *, zwlr_foreign_toplevel_manager_v1 *) {},
};

const wl_keyboard_listener kKeyboardListener = {
    .keymap = [](void *data, wl_keyboard *, uint32_t format, int32_t fd, uint32_t size) {
        auto &st = *static_cast<State *>(data);
        // While typing, a keymap that arrives may be the one uploaded here, so it is ignored. The
        // descriptor is ours in every case and is closed below even when the keymap is not wanted.
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && !st.typing && size > 0) {
            void *map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (map != MAP_FAILED) {
                // Our own typing keymap is never the seat's to keep.
                const QByteArray keymap(static_cast<const char *>(map), int(strnlen(static_cast<const char *>(map), size)));
                // Looks for the name TypingKeymap() gives its sections, which catches our keymap
                // when it arrives while the typing flag is down.
                if (!keymap.contains("glyvant-typing"))
                    st.seatKeymap = keymap;
                munmap(map, size);
            }
        }
        ::close(fd);
    },
    .enter = [](void *, wl_keyboard *, uint32_t, wl_surface *, wl_array *) {},
    .leave = [](void *, wl_keyboard *, uint32_t, wl_surface *) {},
    .key = [](void *, wl_keyboard *, uint32_t, uint32_t, uint32_t, uint32_t) {},
    .modifiers = [](void *, wl_keyboard *, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {},
    .repeat_info = [](void *, wl_keyboard *, int32_t, int32_t) {},
};

const wl_seat_listener kSeatListener = {
    .capabilities = [](void *data, wl_seat *seat, uint32_t caps) {
        auto &st = *static_cast<State *>(data);
        // The keyboard is taken only for its keymap event; keys and modifiers are ignored.
        // Capabilities can be announced again, so an existing keyboard is kept.
        if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !st.keyboard) {
            st.keyboard = wl_seat_get_keyboard(seat);
            wl_keyboard_add_listener(st.keyboard, &kKeyboardListener, &st);
        }
    },
    .name = [](void *, wl_seat *, const char *) {},
};

const wl_registry_listener kRegistryListener = {
    .global = [](void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version) {
        auto &st = *static_cast<State *>(data);
        // The first seat announced is used and further ones are ignored. The version is the lower
        // of what the compositor offers and what the listeners here cover: binding above the offer
        // is a protocol error, and a newer version could send events without a handler.
        if (!strcmp(interface, wl_seat_interface.name) && !st.seat) {
            st.seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 5u)));
            wl_seat_add_listener(st.seat, &kSeatListener, &st);
        } else if (!strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name)) {
            st.manager = static_cast<zwlr_foreign_toplevel_manager_v1 *>(
                wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, 3u)));
            zwlr_foreign_toplevel_manager_v1_add_listener(st.manager, &kManagerListener, &st);
        } else if (!strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name)) {
            st.keyboards = static_cast<zwp_virtual_keyboard_manager_v1 *>(
                wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
        }
    },
    .global_remove = [](void *, wl_registry *, uint32_t) {},
};
}

namespace {
// The user data here is the WlrToplevels, not its State as in the listeners above.
const wl_callback_listener kKeyTakenListener = {
    .done = [](void *data, wl_callback *, uint32_t) { static_cast<WlrToplevels *>(data)->keyTaken(); },
};
}

QByteArray TypingKeymap(const QList<char32_t> &characters)
{
    QByteArray codes, symbols;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        // xkb key codes are evdev codes plus 8 and evdev 0 is no key, so counting starts at 9. For
        // "a" and "é" this gives K0 = 9 and K1 = 10, sent as 1 and 2.
        codes += QByteArray("  <K") + QByteArray::number(i) + "> = " + QByteArray::number(i + 9) + ";\n";
        // The symbol is the code point in hex, padded to 4 digits, or to 8 beyond the basic plane:
        // "a" becomes U0061 and U+1F600 becomes U0001F600. Each key has a single level, so no
        // Shift is needed.
        symbols += QByteArray("  key <K") + QByteArray::number(i) + "> {[ U"
                   + QByteArray::number(uint(characters[i]), 16).toUpper().rightJustified(characters[i] > 0xFFFF ? 8 : 4, '0')
                   + " ]};\n";
    }
    // The maximum stays at 255 for up to 246 characters and grows with the list beyond that.
    return "xkb_keymap {\nxkb_keycodes \"glyvant-typing\" {\n  minimum = 8;\n  maximum = "
           + QByteArray::number(std::max<qsizetype>(characters.size() + 9, 255)) + ";\n" + codes
           + "};\nxkb_types \"glyvant-typing\" {};\nxkb_compatibility \"glyvant-typing\" {};\n"
             "xkb_symbols \"glyvant-typing\" {\n"
           + symbols + "};\n};\n";
}

std::unique_ptr<WlrToplevels> WlrToplevels::connectTo(const QStringList &ourAppIds)
{
    auto st = std::make_unique<State>();
    st->ours = ourAppIds;
    st->display = wl_display_connect(nullptr);
    if (!st->display)
        return nullptr;
    st->registry = wl_display_get_registry(st->display);
    wl_registry_add_listener(st->registry, &kRegistryListener, st.get());
    // The globals, then what they announce (the toplevels, the seat).
    wl_display_roundtrip(st->display);
    // The binds made during the first round trip are answered in this one. The keyboard is
    // requested only while this one is dispatched, so the seat's keymap comes later, through
    // pump().
    wl_display_roundtrip(st->display);
    if (!st->manager || !st->keyboards || !st->seat)
        return nullptr;
    return std::unique_ptr<WlrToplevels>(new WlrToplevels(std::move(st)));
}

WlrToplevels::WlrToplevels(std::unique_ptr<State> state) : d(std::move(state))
{
    auto *notifier = new QSocketNotifier(wl_display_get_fd(d->display), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &WlrToplevels::pump);
}

WlrToplevels::~WlrToplevels() = default;

// Reads what the compositor sent without blocking.
void WlrToplevels::pump()
{
    // Reading can be prepared only with an empty event queue, so whatever is queued is dispatched
    // first.
    while (wl_display_prepare_read(d->display) != 0)
        wl_display_dispatch_pending(d->display);
    wl_display_flush(d->display);
    // A zero timeout makes this a mere check. Once prepared, the read must be either done or
    // cancelled, or other readers of the connection would wait for it.
    pollfd p{wl_display_get_fd(d->display), POLLIN, 0};
    if (::poll(&p, 1, 0) > 0)
        wl_display_read_events(d->display);
    else
        wl_display_cancel_read(d->display);
    // Runs the listeners, so window states change here and keyTaken() may send the next key.
    wl_display_dispatch_pending(d->display);
}

ForeignWindow WlrToplevels::previousWindow()
{
    pump();
    const ForeignWindow w = d->history.previous();
    // The history may still name a window that has closed since; that gives 0.
    return d->find(w) ? w : 0;
}

ForeignWindow WlrToplevels::activeWindow()
{
    // What the compositor has sent so far, without waiting for it: its
    // window states arrive as events.
    pump();
    // The keyboard stays with us while a popup of ours holds its grab (a menu
    // closing), whatever the compositor reports as active.
    if (QGuiApplication::focusWindow())
        return 0;
    return d->active;
}

void WlrToplevels::requestActive(ForeignWindow w)
{
    // An id that is unknown or closed is ignored. This is only a request: whether it worked shows
    // in activeWindow() once the state event has come.
    if (Toplevel *t = d->find(w)) {
        qCInfo(lcPlatform).noquote() << "insertion: activating the window of" << t->appId;
        zwlr_foreign_toplevel_handle_v1_activate(t->handle, d->seat);
        wl_display_flush(d->display);
    }
}

void WlrToplevels::activateOurs(const QString &title)
{
    pump();
    for (auto &t : d->toplevels)
        if (!t->closed && d->isOurs(*t) && t->title == title) {
            zwlr_foreign_toplevel_handle_v1_activate(t->handle, d->seat);
            wl_display_flush(d->display);
            return;
        }
}

bool WlrToplevels::canTypePaste()
{
    // Made at the first call and kept. typePaste() uses it without a check, so this must have
    // returned true before.
    if (!d->virtualKeyboard)
        d->virtualKeyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(d->keyboards, d->seat);
    return d->virtualKeyboard && !text.isEmpty();
}

bool WlrToplevels::modifiersHeld() { return PasteBlockedBy(QGuiApplication::queryKeyboardModifiers()); }

// True means the paste is settled, even if it failed, and typePaste() must stop; false leaves it
// to the virtual keyboard.
bool WlrToplevels::pasteIntoXWindow()
{
#ifdef GLYVANT_WITH_X11
    // Tried once per object: a failed connection is not attempted again.
    if (!std::exchange(d->xTried, true))
        d->x = QGuiApplication::platformName() == QLatin1String("xcb") ? XPasteKeys::onQtConnection()
                                                                       : XPasteKeys::onOwnConnection();
    // Xwayland's window manager names the X window that has the keyboard,
    // none while a Wayland window has it.
    if (!d->x || d->x->activeWindow() == 0)
        return false;
    if (!d->x->canTypePaste()) {
        qCInfo(lcPlatform) << "insertion: the window is an X window, and Xwayland takes no XTest keys";
        typing = PasteResult::NoPasteKeys;
        return true;
    }
    qCInfo(lcPlatform) << "insertion: the window is an X window: Ctrl+V through Xwayland (XTest)";
    d->x->typePaste();
    typing = PasteResult::Pasted;
    return true;
#else
    return false;
#endif
}

void WlrToplevels::typePaste()
{
    if (pasteIntoXWindow())
        return;
    QList<char32_t> characters;
    d->keys.clear();
    for (char32_t c : text.toUcs4()) {
        // A repeated character reuses its key. "aba" needs two keys and queues six events: 1 down,
        // 1 up, 2 down, 2 up, 1 down, 1 up.
        qsizetype k = characters.indexOf(c);
        if (k < 0) {
            k = characters.size();
            characters << c;
        }
        for (uint32_t state : {WL_KEYBOARD_KEY_STATE_PRESSED, WL_KEYBOARD_KEY_STATE_RELEASED})
            d->keys.emplace_back(uint32_t(k + 1), state);
    }
    const QByteArray keymap = TypingKeymap(characters);
    const int fd = keymapFile(keymap);
    if (fd < 0) {
        typing = PasteResult::NoPasteKeys;
        return;
    }
    // Set before the upload so that the keymap listener already ignores what comes back. The empty
    // result tells typed() that typing is under way.
    d->typing = true;
    typing.reset();
    // The size counts the terminating zero that keymapFile() adds. The descriptor can be closed
    // right after, as libwayland sends a duplicate.
    zwp_virtual_keyboard_v1_keymap(d->virtualKeyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, uint32_t(keymap.size() + 1));
    ::close(fd);
    sendNextKey();
}

// One key at a time, each taken in before the next: a client that gets two
// in one read may drop the second (a selector after its base). The answers
// come as events: nothing waits for them.
void WlrToplevels::sendNextKey()
{
    // Comes after the last release was answered, so no typed key is read with the seat's own
    // keymap.
    if (d->keys.empty()) {
        // A reduced keymap left as the seat's would be every client's keymap,
        // Xwayland's too: give the seat its own back.
        if (!d->seatKeymap.isEmpty())
            if (const int fd = keymapFile(d->seatKeymap); fd >= 0) {
                zwp_virtual_keyboard_v1_keymap(d->virtualKeyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                               uint32_t(d->seatKeymap.size() + 1));
                ::close(fd);
            }
        wl_display_flush(d->display);
        d->typing = false;
        typing = PasteResult::Pasted;
        return;
    }
    // Copied out rather than referenced, because the erase below removes the element.
    const auto [key, state] = d->keys.front();
    d->keys.erase(d->keys.begin());
    zwp_virtual_keyboard_v1_key(d->virtualKeyboard, nowMs(), key, state);
    // The compositor handles requests in order, so the answer to this sync means it has dealt with
    // the key before it.
    d->pacing = wl_display_sync(d->display);
    wl_callback_add_listener(d->pacing, &kKeyTakenListener, this);
    wl_display_flush(d->display);
}

void WlrToplevels::keyTaken()
{
    // Cleared before the next key stores its own callback, so that State does not destroy this one
    // a second time.
    wl_callback_destroy(std::exchange(d->pacing, nullptr));
    sendNextKey();
}
