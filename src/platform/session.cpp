/*
 * Reads the display variables once, then decides from that copy alone which Qt platform plugins to
 * try.
 */
#include "session.h"

SessionEnvironment SessionEnvironment::current()
{
    return {qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("XDG_SESSION_TYPE")};
}

bool SessionEnvironment::isWayland() const
{
    // Either sign suffices: with WAYLAND_DISPLAY unset, a session type of "Wayland" still counts.
    return !waylandDisplay.isEmpty() || sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
}

QString PreferredPlatform(const SessionEnvironment &session, bool userNamedOne)
{
    if (userNamedOne || !session.isWayland() || session.xDisplay.isEmpty())
        return {};
    return QStringLiteral("xcb;wayland");
}
