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
