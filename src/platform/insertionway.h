#pragma once
// Which way an insertion takes into the window the user came from, decided
// in one place from what the session offers: the menu's words, the log line
// and the insertion itself all come from the same choice.
#include "pastesequence.h"

#include <Qt>

// The ways into another program's window.
enum class InsertionWay {
    XTestPaste,      // X server: clipboard, then Ctrl+V (XTest) into the confirmed X window
    VirtualKeyboard, // wlroots: the confirmed window activated through the compositor's window list; a Wayland
                     // window gets the text typed through a virtual keyboard, an X window (Xwayland has it
                     // active) the clipboard and Ctrl+V by XTest: characters typed through a keymap of ours
                     // reach an X client only once Xwayland has taken that keymap, which nothing tells
    Portal,          // the desktop's RemoteDesktop portal: clipboard, Alt+Tab, Ctrl+V as key codes
    CopyOnly,        // the user pastes
};

// Where our windows are shown.
enum class SessionKind {
    X11,      // an X server of its own
    Xwayland, // the X server of a Wayland session: it sees only the X windows
    Wayland,  // a Wayland window
};

// What the window the user came from is, as far as the program can tell.
enum class PreviousWindowKind {
    Unknown,
    X,       // an X window our X connection reaches
    Wayland, // a window of the compositor that no X connection reaches
};

// The desktop's RemoteDesktop portal as this run knows it.
enum class PortalOffer { None, Deciding, NeedsConsent, Granted, Refused };

struct InsertionFacts {
    SessionKind session = SessionKind::Wayland;
    bool xtest = false;   // an X connection that can send keys (XTEST)
    bool wlroots = false; // the compositor's window list and a virtual keyboard
    PortalOffer portal = PortalOffer::None;
    PreviousWindowKind previous = PreviousWindowKind::Unknown;
};

InsertionWay ChooseInsertionWay(const InsertionFacts &facts);

// What the insertion does, as the menu and the help say it.
enum class InsertionPromise {
    Pastes,             // into the window the user came from
    PastesAfterConsent, // the same once the desktop's dialog allowed it
    CopyOnly,           // the user pastes
};
InsertionPromise PromiseOf(InsertionWay way, const InsertionFacts &facts);

// Why a copy-only insertion pasted nothing, for the notice.
PasteResult CopyOnlyReason(const InsertionFacts &facts);

// The way as the log says it.
QString InsertionWayDescription(InsertionWay way, const InsertionFacts &facts);

// The one rule for keys still held when the keys of a paste would go out:
// Shift, Ctrl or Alt would turn Ctrl+V (or Alt+Tab) into another key, so
// the paste waits for their release. Super, Meta and the level keys change
// neither and are not waited for.
constexpr Qt::KeyboardModifiers kPasteBlockingModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
inline bool PasteBlockedBy(Qt::KeyboardModifiers held) { return (held & kPasteBlockingModifiers) != 0; }
