#pragma once
// The desktop session the program runs in, as its environment tells it:
// which displays it could show on, and whether the X display is the
// Xwayland of a Wayland session.
#include <QString>

struct SessionEnvironment {
    QString waylandDisplay; // WAYLAND_DISPLAY
    QString xDisplay;       // DISPLAY
    QString sessionType;    // XDG_SESSION_TYPE
    static SessionEnvironment current();
    // A Wayland session: an X display there is Xwayland, which sees only
    // the X windows of the session.
    bool isWayland() const;
};

// The Qt platform plugins for this run when the user named none (neither
// QT_QPA_PLATFORM nor -platform): in a Wayland session with an X display,
// Xwayland first, since there the window can stay on top, place its variant
// window and paste into the X window the user came from, none of which a
// native Wayland window can; Wayland when Xwayland does not answer. Empty:
// Qt's own choice.
QString PreferredPlatform(const SessionEnvironment &session, bool userNamedOne);
