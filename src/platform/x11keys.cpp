/*
 * Sends Ctrl+V as fake key events over an X connection that is either borrowed from Qt or opened
 * and closed here. The factories give null when no usable connection exists. canTypePaste() checks
 * for XTEST and looks up the two key codes, which typePaste() then uses, so it has to come first.
 * The queries wait for the server's reply.
 */
#include "x11keys.h"

#include "platform.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {
constexpr uint32_t kKeysymControlL = 0xffe3, kKeysymV = 0x0076;

// Key codes of the keysyms, in order; 0 where the keyboard has none.
std::vector<uint8_t> keycodesFor(xcb_connection_t *c, std::initializer_list<uint32_t> keysyms)
{
    std::vector<uint8_t> found(keysyms.size(), 0);
    const xcb_setup_t *setup = xcb_get_setup(c);
    // Both ends count: key codes 8 to 255 make 248.
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *r =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, xcb_keycode_t(first), uint8_t(count)), nullptr);
    // Without a reply all codes stay 0, which callers read as not found.
    if (r) {
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(r);
        const int per = r->keysyms_per_keycode;
        size_t i = 0;
        for (uint32_t want : keysyms) {
            // The table holds per keysyms for each key code, row after row. With first = 8 and per
            // = 7, a match at index 205 is row 29, so key code 37. The lowest matching code wins,
            // in whatever column it stands.
            for (int k = 0; k < count && !found[i]; ++k)
                for (int j = 0; j < per; ++j)
                    if (syms[k * per + j] == want) {
                        found[i] = uint8_t(first + k);
                        break;
                    }
            ++i;
        }
    }
    free(r);
    return found;
}

// Only queues the event, with no delay; the caller flushes.
void fakeKey(xcb_connection_t *c, uint8_t type, xcb_keycode_t code)
{
    xcb_test_fake_input(c, type, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
}
}

XPasteKeys::XPasteKeys(xcb_connection_t *connection, bool owned) : c(connection), owned(owned) {}

XPasteKeys::~XPasteKeys()
{
    // Qt's connection is Qt's to close.
    if (owned)
        xcb_disconnect(c);
}

std::unique_ptr<XPasteKeys> XPasteKeys::onQtConnection()
{
    auto *native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = native ? native->connection() : nullptr;
    return c ? std::unique_ptr<XPasteKeys>(new XPasteKeys(c, false)) : nullptr;
}

std::unique_ptr<XPasteKeys> XPasteKeys::onOwnConnection()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    // xcb_connect() returns an object even on failure, and that has to be released as well.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    return std::unique_ptr<XPasteKeys>(new XPasteKeys(c, true));
}

uint32_t XPasteKeys::activeWindow() const
{
    const char *name = "_NET_ACTIVE_WINDOW";
    // The 1 asks for the atom only if it exists already; if not, no window manager has set the
    // property and the answer is 0.
    xcb_intern_atom_reply_t *a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t prop = a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(a);
    if (prop == XCB_ATOM_NONE)
        return 0;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t *r = xcb_get_property_reply(c, xcb_get_property(c, 0, root, prop, XCB_ATOM_WINDOW, 0, 1), nullptr);
    uint32_t w = 0;
    // A property that is not set comes back with format 0 and no data, so both are checked before
    // reading.
    if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
        w = *static_cast<const uint32_t *>(xcb_get_property_value(r));
    free(r);
    return w;
}

bool XPasteKeys::canTypePaste()
{
    // This reply is cached by xcb and must not be freed, unlike the others here.
    const xcb_query_extension_reply_t *test = xcb_get_extension_data(c, &xcb_test_id);
    if (!test || !test->present) {
        qCWarning(lcPlatform) << "the X server has no XTEST extension: no keys can be sent";
        return false;
    }
    // Looked up at every call, so a changed keyboard mapping is picked up.
    keys = keycodesFor(c, {kKeysymControlL, kKeysymV});
    if (!keys[0] || !keys[1]) {
        qCWarning(lcPlatform) << "the keyboard has no key codes for" << (keys[0] ? "V" : "Ctrl");
        return false;
    }
    return true;
}

void XPasteKeys::typePaste()
{
    // Empty until canTypePaste() has filled it.
    if (keys.size() != 2)
        return;
    // Ctrl has to enclose V, pressed first and released last, or the window would get a plain v.
    fakeKey(c, XCB_KEY_PRESS, keys[0]);
    fakeKey(c, XCB_KEY_PRESS, keys[1]);
    fakeKey(c, XCB_KEY_RELEASE, keys[1]);
    fakeKey(c, XCB_KEY_RELEASE, keys[0]);
    // Without this the events could stay in the output buffer, as nothing here waits for a reply.
    xcb_flush(c);
}
