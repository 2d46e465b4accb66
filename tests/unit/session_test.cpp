// Which platform the program asks Qt for, by the desktop session it runs in.
#include "session.h"

#include <gtest/gtest.h>

// The session's fields are the Wayland display, the X display and the session type, in that order.
struct PlatformCase {
    const char *name;
    SessionEnvironment session;
    bool userNamedOne;
    const char *platform; // empty: Qt's own choice
};
void PrintTo(const PlatformCase &c, std::ostream *os) { *os << c.name; }
class PlatformChoice : public ::testing::TestWithParam<PlatformCase> {};
TEST_P(PlatformChoice, XwaylandFirstInAWaylandSessionUnlessTheUserNamesOne)
{
    const PlatformCase &c = GetParam();
    // An empty answer means the program asks for nothing, so a platform named by the user stays in
    // force.
    EXPECT_EQ(PreferredPlatform(c.session, c.userNamedOne), QString::fromLatin1(c.platform));
}
// With wayland-0 and :0 set the answer is xcb first, then wayland. Take away :0 and it is empty,
// since xcb needs an X display.
INSTANTIATE_TEST_SUITE_P(Cases, PlatformChoice, ::testing::Values(
    PlatformCase{"X11Session", {{}, ":0", "x11"}, false, ""},
    PlatformCase{"WaylandWithXwayland", {"wayland-0", ":0", "wayland"}, false, "xcb;wayland"},
    PlatformCase{"WaylandDisplayOnly", {"wayland-0", ":0", {}}, false, "xcb;wayland"},
    PlatformCase{"WaylandSessionTypeOnly", {{}, ":1", "wayland"}, false, "xcb;wayland"},
    PlatformCase{"WaylandWithoutXwayland", {"wayland-0", {}, "wayland"}, false, ""},
    PlatformCase{"UserNamedAPlatform", {"wayland-0", ":0", "wayland"}, true, ""},
    PlatformCase{"NoDisplayAtAll", {{}, {}, "tty"}, false, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Session, WaylandByItsDisplayOrItsSessionType)
{
    // One sign is enough: the display alone, or the session type alone, compared without regard to
    // case.
    EXPECT_TRUE((SessionEnvironment{QStringLiteral("wayland-1"), {}, {}}).isWayland());
    EXPECT_TRUE((SessionEnvironment{{}, QStringLiteral(":0"), QStringLiteral("Wayland")}).isWayland());
    EXPECT_FALSE((SessionEnvironment{{}, QStringLiteral(":0"), QStringLiteral("x11")}).isWayland());
}
