#pragma once
// Ctrl+V sent through XTest on an X connection: Qt's own where the program
// runs on X, otherwise one of its own to the session's Xwayland (a Wayland
// window pasting into an X window of the session).
#include <cstdint>
#include <memory>
#include <vector>

struct xcb_connection_t;

class XPasteKeys {
public:
    // Qt's connection when the program runs on X; null when there is none.
    static std::unique_ptr<XPasteKeys> onQtConnection();
    // A connection of its own to DISPLAY; null when there is no X server.
    static std::unique_ptr<XPasteKeys> onOwnConnection();
    ~XPasteKeys();

    // The X window the window manager has active; 0 for none (under
    // Xwayland: a Wayland window has the keyboard).
    uint32_t activeWindow() const;
    // Whether Ctrl+V can be sent: XTEST, and key codes for Ctrl and V.
    bool canTypePaste();
    // Ctrl+V to whichever X window has the keyboard.
    void typePaste();

private:
    XPasteKeys(xcb_connection_t *connection, bool owned);
    xcb_connection_t *c;
    bool owned;
    std::vector<uint8_t> keys; // Ctrl, V
};
