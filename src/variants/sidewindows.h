#pragma once
// Where the variant window and the information panel go beside the main
// window, so that no window covers another.
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

struct SideWindows {
    QRect main;                   // the main window's frame; moved only when the others need room
    std::optional<QRect> variant; // the variant window's frame, at the main window's edge
    std::optional<QRect> panel;   // the panel's frame; narrower or lower than asked when room is short
    bool overlaps = false;        // the screen is too small: something covers the main window
};

enum class MainWindowMove { Allowed, Never };

// Frames in one coordinate system. The variant window docks at the right
// edge of the main window, else the left (as it always has); the panel takes
// the other side, else the free side beyond or below the variant window.
// When neither fits and moving is allowed, the main window moves just far
// enough to make room. A screen too small for all of them keeps the main
// window's controls free: the panel then sits over the lower part of the
// glyph grid's side.
SideWindows ArrangeSideWindows(const QRect &area, const QRect &main, std::optional<QSize> variant,
                               std::optional<QSize> panel, QSize panelMinimum, MainWindowMove move);

// Where the component palette goes once the other windows are placed (taken):
// below the main window, else above it, else beside everything, each cut
// down to the free room but no smaller than minimum; never over the main
// window or a taken frame. nullopt when there is no such room: the caller
// then keeps it where it is or docks it otherwise.
std::optional<QRect> PlacePalette(const QRect &area, const QRect &main, const std::vector<QRect> &taken, QSize palette,
                                  QSize minimum);
