// The variant window and the information panel beside the main window: on
// small and scaled screens neither covers the main window or each other.
#include "sidewindows.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {
// One row of the table for SideWindowsArranged. The rectangles are aggregates of left, top, width
// and height, and main is where the window stands before anything is arranged.
struct ArrangeCase {
    // Also becomes the suffix of the test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char *name;
    QRect area;
    QRect main;
    bool variant;
    bool panel;
    bool mainMayStay; // there is room without moving the main window
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name on
// failure instead of its raw bytes.
void PrintTo(const ArrangeCase &c, std::ostream *os) { *os << c.name; }

// These outer sizes decide what fits. On the 960 × 540 screen a main window 563 wide leaves 397,
// too little for variant and narrowest panel in a row (256 + 242 = 498), but one above the other
// they need 201 + 325 = 526 of the 540.
constexpr QSize kVariant{256, 201};   // 254 × 176 with its frame
constexpr QSize kPanel{382, 625};     // 380 × 600
constexpr QSize kPanelMin{242, 325};  // 240 × 300

QRect centred(const QRect &area, QSize s)
{
    // Integer division rounds an odd rest down: 563 in 960 leaves 397, so the left edge is 198 and
    // the right side gets the one pixel more.
    return QRect(area.left() + (area.width() - s.width()) / 2, area.top() + (area.height() - s.height()) / 2, s.width(),
                 s.height());
}
}

class SideWindowsArranged : public ::testing::TestWithParam<ArrangeCase> {};

TEST_P(SideWindowsArranged, NoWindowCoversAnotherAndAllAreOnTheScreen)
{
    const ArrangeCase &c = GetParam();
    const SideWindows s = ArrangeSideWindows(c.area, c.main, c.variant ? std::optional(kVariant) : std::nullopt,
                                             c.panel ? std::optional(kPanel) : std::nullopt, kPanelMin,
                                             MainWindowMove::Allowed);
    EXPECT_FALSE(s.overlaps);
    EXPECT_EQ(s.main.size(), c.main.size());
    EXPECT_TRUE(c.area.contains(s.main));
    // The main window may be shifted sideways only; its height on the screen and its size stay as
    // the user had them.
    EXPECT_EQ(s.main.top(), c.main.top());
    // Checked one way only: where mainMayStay is false, the test doesn't demand that the window
    // moved.
    if (c.mainMayStay)
        EXPECT_EQ(s.main, c.main);
    ASSERT_EQ(s.variant.has_value(), c.variant);
    ASSERT_EQ(s.panel.has_value(), c.panel);
    // QRect::right() is left + width - 1, so two windows that touch without overlapping differ by
    // one: a main window at 0, 563 wide, has right() 562 and a variant window docked there starts
    // at 563.
    if (s.variant) {
        EXPECT_TRUE(c.area.contains(*s.variant));
        EXPECT_FALSE(s.variant->intersects(s.main));
        // docked at an edge of the main window, level with its top
        EXPECT_TRUE(s.variant->left() == s.main.right() + 1 || s.variant->right() + 1 == s.main.left());
        EXPECT_EQ(s.variant->top(), s.main.top());
    }
    if (s.panel) {
        EXPECT_TRUE(c.area.contains(*s.panel));
        EXPECT_FALSE(s.panel->intersects(s.main));
        if (s.variant)
            EXPECT_FALSE(s.panel->intersects(*s.variant));
        // The panel may be cut to fit, as at 768 high, where variant and full panel stacked would
        // need 201 + 625 = 826, but not below its minimum.
        EXPECT_GE(s.panel->width(), kPanelMin.width());
        EXPECT_GE(s.panel->height(), kPanelMin.height());
    }
}

// The false in the last column follows from the sums: centred in 1024, the main window leaves 230
// on its left and 231 on its right, less than the 242 of the narrowest panel. In 1920 it leaves
// 678 and 679, enough for either window.
INSTANTIATE_TEST_SUITE_P(
    Screens, SideWindowsArranged,
    ::testing::Values(
        // 1920 × 1080 at scale 2, the main window as tall as the screen
        ArrangeCase{"FullHdAtScaleTwoBoth", {0, 0, 960, 540}, centred({0, 0, 960, 540}, {563, 540}), true, true, false},
        ArrangeCase{"FullHdAtScaleTwoPanel", {0, 0, 960, 540}, centred({0, 0, 960, 540}, {563, 540}), false, true, false},
        ArrangeCase{"FullHdAtScaleTwoVariants", {0, 0, 960, 540}, centred({0, 0, 960, 540}, {563, 540}), true, false, false},
        ArrangeCase{"Xga1024Both", {0, 0, 1024, 768}, centred({0, 0, 1024, 768}, {563, 579}), true, true, false},
        ArrangeCase{"Xga1024Panel", {0, 0, 1024, 768}, centred({0, 0, 1024, 768}, {563, 579}), false, true, false},
        ArrangeCase{"Xga1024Variants", {0, 0, 1024, 768}, centred({0, 0, 1024, 768}, {563, 579}), true, false, false},
        ArrangeCase{"FullHdBoth", {0, 0, 1920, 1080}, centred({0, 0, 1920, 1080}, {563, 579}), true, true, true},
        ArrangeCase{"FullHdMainAtTheLeftEdge", {0, 0, 1920, 1080}, {0, 100, 563, 579}, true, true, true},
        ArrangeCase{"FullHdMainAtTheRightEdge", {0, 0, 1920, 1080}, {1357, 100, 563, 579}, true, true, true},
        ArrangeCase{"SecondScreenOnTheLeft", {-1280, 0, 1280, 1024}, {-1000, 50, 563, 579}, true, true, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SideWindows, AMoveOfTheUserIsNeverUndone)
{
    // The user put the main window at the right edge: the panel goes left.
    const QRect main(457, 0, 563, 579);
    // The main window ends at 457 + 563 = 1020, so 4 pixels are left on the right and 457 on the
    // left, where the panel's full 382 fits without a move.
    const SideWindows s =
        ArrangeSideWindows({0, 0, 1024, 768}, main, std::nullopt, kPanel, kPanelMin, MainWindowMove::Never);
    EXPECT_EQ(s.main, main);
    ASSERT_TRUE(s.panel);
    EXPECT_FALSE(s.panel->intersects(main));
}

TEST(SideWindows, TooSmallAScreenLeavesTheTopBarFree)
{
    // Even pushed to one edge, the main window leaves 800 - 563 = 237 beside it and 600 - 579 = 21
    // below it, less than the panel's minimum of 242 × 325, so an overlap can't be avoided and has
    // to be reported.
    const QRect area(0, 0, 800, 600), main(118, 0, 563, 579);
    const SideWindows s = ArrangeSideWindows(area, main, kVariant, kPanel, kPanelMin, MainWindowMove::Allowed);
    EXPECT_TRUE(s.overlaps);
    ASSERT_TRUE(s.panel);
    EXPECT_TRUE(area.contains(*s.panel));
    // With the main window at 0 the panel may start at 75 at the earliest. That leaves 525 down to
    // the screen's edge, so the full 625 is cut, while the minimum of 325 still fits.
    EXPECT_GE(s.panel->top(), main.top() + 45 + 30); // below the top bar and its frame
}

// The component palette once the others are placed: below or above the main
// window, else beside everything; cut to the room left, never over another.
namespace {
struct PaletteCase {
    const char *name;
    QRect area;
    bool variant, panel;
    // When false, PlacePalette must return nothing rather than a rectangle that is too small or
    // covers another window.
    bool fits; // there is room at least for the palette's minimum
};
void PrintTo(const PaletteCase &c, std::ostream *os) { *os << c.name; }
constexpr QSize kPalette{422, 345}; // 420 × 320 with its frame
constexpr QSize kPaletteMin{242, 185};
}

class PaletteBeside : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(PaletteBeside, NeverCoversTheMainWindowOrTheOthers)
{
    const PaletteCase &c = GetParam();
    const QRect main = centred(c.area, QSize(563, 560));
    const SideWindows s = ArrangeSideWindows(c.area, main, c.variant ? std::optional(kVariant) : std::nullopt,
                                             c.panel ? std::optional(kPanel) : std::nullopt, kPanelMin,
                                             MainWindowMove::Allowed);
    std::vector<QRect> taken;
    for (const auto &r : {s.variant, s.panel})
        if (r)
            taken.push_back(*r);
    // Takes s.main and not main, because the arrangement before it may have shifted the main
    // window; the old place would give a wrong picture of the free room.
    const auto at = PlacePalette(c.area, s.main, taken, kPalette, kPaletteMin);
    ASSERT_EQ(at.has_value(), c.fits);
    if (!at)
        return;
    EXPECT_TRUE(c.area.contains(*at));
    EXPECT_FALSE(at->intersects(s.main));
    for (const QRect &t : taken)
        EXPECT_FALSE(at->intersects(t));
    EXPECT_GE(at->width(), kPaletteMin.width());
    EXPECT_GE(at->height(), kPaletteMin.height());
    EXPECT_LE(at->width(), kPalette.width());
    EXPECT_LE(at->height(), kPalette.height());
}

// At 1050 high the main window leaves 245 above and below, enough for a palette cut from 345. At
// 738 high only 178 is left in all, under the minimum of 185, so the palette has to go beside it.
// In 800 × 570 no side has room: 237 is less than 242, and 10 less than 185.
INSTANTIATE_TEST_SUITE_P(
    Screens, PaletteBeside,
    ::testing::Values(PaletteCase{"FullHdAlone", QRect(0, 0, 1920, 1050), false, false, true},
                      PaletteCase{"FullHdWithBoth", QRect(0, 0, 1920, 1050), true, true, true},
                      PaletteCase{"LaptopAlone", QRect(0, 0, 1366, 738), false, false, true},
                      PaletteCase{"LaptopWithVariants", QRect(0, 0, 1366, 738), true, false, true},
                      PaletteCase{"LaptopWithBoth", QRect(0, 0, 1366, 738), true, true, false},
                      PaletteCase{"TooSmall", QRect(0, 0, 800, 570), true, true, false}),
    [](const auto &info) { return std::string(info.param.name); });
