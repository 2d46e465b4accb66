/*
 * Turns the facts about a session into one way of inserting, and words that choice for the user
 * and the log. The functions read only their arguments and keep no state, so equal facts give
 * equal answers. The way from ChooseInsertionWay goes with the same facts into PromiseOf and
 * InsertionWayDescription; CopyOnlyReason reads the facts alone and has a meaning only when that
 * way is CopyOnly.
 */
#include "insertionway.h"

#include <QString>

namespace {
// Consent still to be asked for counts as able to paste. Deciding does not, so an insertion made
// before the portal has settled only copies.
bool portalPastes(PortalOffer offer) { return offer == PortalOffer::NeedsConsent || offer == PortalOffer::Granted; }
}

// The order of the tests is the precedence. An X window without XTEST ends at CopyOnly even when
// the portal is granted, while an unknown previous window in the same session goes on to the
// portal.
InsertionWay ChooseInsertionWay(const InsertionFacts &f)
{
    if (f.session == SessionKind::X11)
        return f.xtest ? InsertionWay::XTestPaste : InsertionWay::CopyOnly;
    // The compositor's window list activates and confirms any window, X or
    // Wayland; the keys follow the window's kind (see InsertionWay).
    if (f.wlroots)
        return InsertionWay::VirtualKeyboard;
    // An X window gets the clipboard and Ctrl+V as on X11.
    if (f.previous == PreviousWindowKind::X)
        return f.xtest ? InsertionWay::XTestPaste : InsertionWay::CopyOnly;
    if (portalPastes(f.portal))
        return InsertionWay::Portal;
    return InsertionWay::CopyOnly;
}

InsertionPromise PromiseOf(InsertionWay way, const InsertionFacts &f)
{
    switch (way) {
    case InsertionWay::XTestPaste:
    case InsertionWay::VirtualKeyboard:
        return InsertionPromise::Pastes;
    case InsertionWay::Portal:
        return f.portal == PortalOffer::Granted ? InsertionPromise::Pastes : InsertionPromise::PastesAfterConsent;
    case InsertionWay::CopyOnly:
        break;
    }
    return InsertionPromise::CopyOnly;
}

// A refusal is tested first and so hides the other reasons. Under Xwayland with XTEST, no portal
// and an unknown previous window the answer is NoPreviousWindow; without XTEST the same facts give
// Unsupported.
PasteResult CopyOnlyReason(const InsertionFacts &f)
{
    if (f.portal == PortalOffer::Refused)
        return PasteResult::Refused;
    if (f.previous == PreviousWindowKind::X || f.session == SessionKind::X11)
        return PasteResult::NoPasteKeys; // an X window, and no XTEST to reach it
    if (f.session == SessionKind::Xwayland && f.xtest)
        return PasteResult::NoPreviousWindow; // only X windows are reachable, and the user came from none
    return PasteResult::Unsupported;
}

QString InsertionWayDescription(InsertionWay way, const InsertionFacts &f)
{
    switch (way) {
    case InsertionWay::XTestPaste:
        return f.session == SessionKind::X11
                   ? QStringLiteral("X11: copied, then Ctrl+V (XTest) into the first window below ours, once it is active")
                   : QStringLiteral("Xwayland: copied, then Ctrl+V (XTest) into the X window that was active before ours, "
                                    "once it is active");
    case InsertionWay::VirtualKeyboard:
        return QStringLiteral("wlroots: the window active before ours activated through the compositor's window list "
                              "(foreign toplevels); once it is active, a Wayland window gets the text typed through a "
                              "virtual keyboard, an X window the clipboard and Ctrl+V by XTest through Xwayland");
    case InsertionWay::Portal:
        return QStringLiteral("remote desktop portal: copied, then Alt+Tab and Ctrl+V as key codes once ours have lost "
                              "the keyboard%1")
            .arg(f.portal == PortalOffer::Granted ? QString() : QStringLiteral("; the desktop asks the user first"));
    case InsertionWay::CopyOnly:
        break;
    }
    // Deciding changes the log text only; the way is CopyOnly here either way.
    if (f.portal == PortalOffer::Deciding)
        return QStringLiteral("copy only until the start has decided (the compositor's window list, the desktop's portal)");
    return QStringLiteral("none: the text is copied, the user pastes it (%1)").arg(QLatin1String(PasteResultName(CopyOnlyReason(f))));
}
