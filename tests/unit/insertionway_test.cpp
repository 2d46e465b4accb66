// The one choice of the way into the window the user came from: for each
// session, previous window and what the desktop offers, the way taken, what
// the menu says it does and what the log says; and the one rule for keys
// still held.
#include "insertionway.h"
#include "platform.h"

#include <gtest/gtest.h>

namespace {
// Runs the choice of an insertion way over a table of facts and checks that the menu text and the
// log line fit the way chosen. Each row's facts go through ChooseInsertionWay once, and its result
// feeds both PromiseOf with InsertionEntryText for the menu and InsertionWayDescription for the
// log, so a right choice with a wrong description still fails. CopyOnlyReason is asked only when
// the way is copy-only. A second, independent table checks PasteBlockedBy. Rows share nothing but
// constants, so they can run in any order.
constexpr auto X11 = SessionKind::X11, Xwayland = SessionKind::Xwayland, Wayland = SessionKind::Wayland;
constexpr auto FromX = PreviousWindowKind::X, FromWayland = PreviousWindowKind::Wayland, FromUnknown = PreviousWindowKind::Unknown;
// The entry text handed to InsertionEntryText. A plain paste gives it back unchanged, a paste that
// needs consent adds a note to it, and copy-only replaces it as a whole.
const QString kPaste = QStringLiteral("前のウィンドウに貼り付け");
}

// The rows fill this by position, so a field added anywhere but at the end shifts the values of
// the existing rows.
struct WayCase {
    const char *name;
    InsertionFacts facts;
    InsertionWay way;
    const char *menu;   // the menu's entry for kPaste
    // Sought as a part of the line and read as Latin-1, so it has to stay plain ASCII; menu is
    // UTF-8 and must match in full.
    const char *log;    // words the log line carries
    // Compared only when the way is copy-only, so other rows leave it out. WaylandStillDeciding
    // relies on the default.
    PasteResult copyOnlyReason = PasteResult::Unsupported; // for the copy-only way
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the raw
// bytes of the struct.
void PrintTo(const WayCase &c, std::ostream *os) { *os << c.name; }

class Selector : public ::testing::TestWithParam<WayCase> {};
TEST_P(Selector, PicksOneWayThatTheMenuAndTheLogSay)
{
    const WayCase &c = GetParam();
    const InsertionWay way = ChooseInsertionWay(c.facts);
    // EXPECT rather than ASSERT, so that after a wrong way the menu and log texts for it are still
    // compared and reported.
    EXPECT_EQ(way, c.way);
    EXPECT_EQ(InsertionEntryText(kPaste, PromiseOf(way, c.facts)), QString::fromUtf8(c.menu));
    const QString log = InsertionWayDescription(way, c.facts);
    EXPECT_TRUE(log.contains(QLatin1String(c.log))) << log.toStdString();
    if (way == InsertionWay::CopyOnly) {
        EXPECT_EQ(CopyOnlyReason(c.facts), c.copyOnlyReason);
        // While the portal is still being decided the log need not name a reason; it may speak of
        // waiting instead, as the WaylandStillDeciding row expects.
        EXPECT_TRUE(log.contains(QLatin1String(PasteResultName(c.copyOnlyReason))) || c.facts.portal == PortalOffer::Deciding)
            << log.toStdString();
    }
    // An X window never gets characters typed through a keymap of ours.
    if (c.facts.previous == FromX && way == InsertionWay::VirtualKeyboard)
        EXPECT_TRUE(log.contains(QLatin1String("an X window the clipboard and Ctrl+V by XTest"))) << log.toStdString();
}

const char *kPastes = "前のウィンドウに貼り付け";
// Expected for the portal way only with NeedsConsent; once the portal is Granted the same way
// promises kPastes.
const char *kAsks = "前のウィンドウに貼り付け (デスクトップの許可を求めます)";
const char *kCopies = "コピー (このデスクトップでは貼り付けまではできません)";

// Facts are given in the order session, XTest, virtual keyboard, portal, previous window. A
// reachable X window takes XTest before the portal: {Wayland, true, false, NeedsConsent, FromX}
// gives XTestPaste, so the desktop is not made to ask. The virtual keyboard in turn comes before
// XTest in the rows that have both. The names become part of the test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Selector, ::testing::Values(
    // X11: every window is an X window.
    WayCase{"X11", {X11, true, false, PortalOffer::None, FromX}, InsertionWay::XTestPaste, kPastes, "X11: copied, then Ctrl+V (XTest)"},
    WayCase{"X11WithoutXTest", {X11, false, false, PortalOffer::None, FromX}, InsertionWay::CopyOnly, kCopies, "none",
            PasteResult::NoPasteKeys},
    // Xwayland on wlroots: the compositor activates; an X window gets Ctrl+V by XTest, a Wayland one the text typed.
    WayCase{"XwaylandOnWlrootsFromX", {Xwayland, true, true, PortalOffer::None, FromX}, InsertionWay::VirtualKeyboard,
            kPastes, "an X window the clipboard and Ctrl+V by XTest through Xwayland"},
    WayCase{"XwaylandOnWlrootsFromWayland", {Xwayland, true, true, PortalOffer::None, FromUnknown},
            InsertionWay::VirtualKeyboard, kPastes, "a Wayland window gets the text typed through a virtual keyboard"},
    // Xwayland on a portal desktop (GNOME, KDE).
    WayCase{"XwaylandWithPortalFromX", {Xwayland, true, false, PortalOffer::NeedsConsent, FromX}, InsertionWay::XTestPaste,
            kPastes, "Xwayland"},
    WayCase{"XwaylandWithPortalFromWayland", {Xwayland, true, false, PortalOffer::NeedsConsent, FromWayland},
            InsertionWay::Portal, kAsks, "desktop asks the user first"},
    WayCase{"XwaylandWithPortalGranted", {Xwayland, true, false, PortalOffer::Granted, FromWayland}, InsertionWay::Portal,
            kPastes, "remote desktop portal"},
    WayCase{"XwaylandPortalRefusedFromWayland", {Xwayland, true, false, PortalOffer::Refused, FromWayland},
            InsertionWay::CopyOnly, kCopies, "none", PasteResult::Refused},
    WayCase{"XwaylandNothingFromWayland", {Xwayland, true, false, PortalOffer::None, FromUnknown}, InsertionWay::CopyOnly,
            kCopies, "none", PasteResult::NoPreviousWindow},
    WayCase{"XwaylandWithoutXTestFromX", {Xwayland, false, false, PortalOffer::None, FromX}, InsertionWay::CopyOnly, kCopies,
            "none", PasteResult::NoPasteKeys},
    // A Wayland window.
    WayCase{"WaylandOnWlroots", {Wayland, false, true, PortalOffer::None, FromUnknown}, InsertionWay::VirtualKeyboard, kPastes,
            "virtual keyboard"},
    WayCase{"WaylandOnWlrootsFromAnXWindow", {Wayland, true, true, PortalOffer::None, FromX}, InsertionWay::VirtualKeyboard,
            kPastes, "Ctrl+V by XTest"},
    WayCase{"WaylandOnAPortalDesktopFromAReachableXWindow", {Wayland, true, false, PortalOffer::NeedsConsent, FromX},
            InsertionWay::XTestPaste, kPastes, "XTest"},
    WayCase{"WaylandWithPortal", {Wayland, false, false, PortalOffer::NeedsConsent, FromUnknown}, InsertionWay::Portal, kAsks,
            "Alt+Tab and Ctrl+V"},
    WayCase{"WaylandPortalRefused", {Wayland, false, false, PortalOffer::Refused, FromUnknown}, InsertionWay::CopyOnly,
            kCopies, "none", PasteResult::Refused},
    WayCase{"WaylandStillDeciding", {Wayland, false, false, PortalOffer::Deciding, FromUnknown}, InsertionWay::CopyOnly,
            kCopies, "until the start has decided"},
    WayCase{"WaylandNothing", {Wayland, false, false, PortalOffer::None, FromUnknown}, InsertionWay::CopyOnly, kCopies,
            "none", PasteResult::Unsupported}),
    [](const auto &info) { return std::string(info.param.name); });

struct HeldCase {
    const char *name;
    Qt::KeyboardModifiers held;
    bool blocks;
};
void PrintTo(const HeldCase &c, std::ostream *os) { *os << c.name; }
class KeysHeld : public ::testing::TestWithParam<HeldCase> {};
TEST_P(KeysHeld, OnlyShiftCtrlAndAltHoldAPasteBack)
{
    // The full set of held modifiers goes in, not a single key, so combinations are judged as
    // well.
    EXPECT_EQ(PasteBlockedBy(GetParam().held), GetParam().blocks);
}
// Super alone does not block but Super with Shift does, so the rule looks for Shift, Ctrl or Alt
// among the held bits and does not compare the whole value. A held Shift would turn a sent Ctrl+V
// into Ctrl+Shift+V.
INSTANTIATE_TEST_SUITE_P(Cases, KeysHeld, ::testing::Values(
    HeldCase{"None", Qt::NoModifier, false},
    HeldCase{"Shift", Qt::ShiftModifier, true},
    HeldCase{"Ctrl", Qt::ControlModifier, true},
    HeldCase{"Alt", Qt::AltModifier, true},
    HeldCase{"Super", Qt::MetaModifier, false},
    HeldCase{"ModeSwitch", Qt::GroupSwitchModifier, false},
    HeldCase{"Keypad", Qt::KeypadModifier, false},
    HeldCase{"SuperAndShift", Qt::MetaModifier | Qt::ShiftModifier, true}),
    [](const auto &info) { return std::string(info.param.name); });
