/*
 * Works out frames for a main window and the windows around it from rectangles alone; no real
 * window is touched here. ArrangeSideWindows first asks arrangeAt for a layout with the main
 * window where it stands, then with it shifted sideways, and at last settles for a layout that may
 * overlap. The caller has to apply the returned main frame too, since the other frames are
 * measured from it. PlacePalette comes afterwards and takes the frames already given out as
 * obstacles. QRect's right() and bottom() are the last pixel inside, which is why + 1 appears
 * throughout.
 */
#include "sidewindows.h"

#include <algorithm>
#include <vector>

namespace {
// Cuts r down to the area, then shifts it in. In an area 0 to 999 wide, a 300 wide frame at 900
// ends up at 999 + 1 - 300 = 700.
QRect inside(QRect r, const QRect &area)
{
    // The size comes first: std::clamp needs its upper bound not to be below the lower, which
    // holds once r is no larger than the area.
    r.setSize(r.size().boundedTo(area.size()));
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() + 1 - r.height()));
    return r;
}

// Tries one fixed position of the main window and gives nullopt as soon as a requested window
// finds no room, so the caller can try another position.
std::optional<SideWindows> arrangeAt(const QRect &area, const QRect &main, std::optional<QSize> variant,
                                     std::optional<QSize> panel, QSize minimum)
{
    SideWindows out{main, std::nullopt, std::nullopt, false};
    // Counts of free pixel columns: with main.left() at 100 in an area starting at 0, columns 0 to
    // 99 are free, so 100. A main window hanging over the edge gives a negative count, which no
    // real width fits.
    const int leftFree = main.left() - area.left();
    const int rightFree = area.right() - main.right();
    bool variantRight = true;
    if (variant) {
        // The variant window is never narrowed to fit a side: it needs its full width there.
        if (rightFree >= variant->width())
            out.variant = inside(QRect(QPoint(main.right() + 1, main.top()), *variant), area);
        else if (leftFree >= variant->width()) {
            out.variant = inside(QRect(QPoint(main.left() - variant->width(), main.top()), *variant), area);
            variantRight = false;
        } else
            return std::nullopt;
    }
    if (!panel)
        return out;
    // The panel, unlike the variant window, may shrink: in height to the area, in width down to
    // the minimum.
    const int tall = std::min(panel->height(), area.height());
    auto column = [&](int x, int width, int top, int height) {
        return inside(QRect(x, top, width, height), area);
    };
    // The side the variant window leaves free; the left first, as before.
    const int freeSide = variantRight ? leftFree : rightFree;
    // A 400 wide panel with 320 free and a minimum of 250 becomes 320 wide. Without a variant
    // window variantRight is still true, so this tests the left side.
    if (freeSide >= minimum.width()) {
        const int w = std::min(panel->width(), freeSide);
        out.panel = column(variantRight ? main.left() - w : main.right() + 1, w, main.top(), tall);
        return out;
    }
    // The left was refused above, so the right is the last side to try.
    if (!variant) {
        if (rightFree >= minimum.width()) {
            out.panel = column(main.right() + 1, std::min(panel->width(), rightFree), main.top(), tall);
            return out;
        }
        return std::nullopt;
    }
    // Holds a value here: a variant window that found no place has already returned.
    const QRect &v = *out.variant;
    // Beyond the variant window, on its side.
    const int beyond = variantRight ? area.right() - v.right() : v.left() - area.left();
    // With 600 columns free on the right and a 254 wide variant window, 346 remain beyond it.
    if (beyond >= minimum.width()) {
        const int w = std::min(panel->width(), beyond);
        out.panel = column(variantRight ? v.right() + 1 : v.left() - w, w, main.top(), tall);
        return out;
    }
    // Below the variant window, in the same column.
    const int width = variantRight ? rightFree : leftFree;
    const int below = area.bottom() - v.bottom();
    if (width >= minimum.width() && below >= minimum.height()) {
        const int w = std::min(panel->width(), width);
        // Needs no inside(): width and height are already cut to the free room, and the column may
        // be wider than the variant window.
        out.panel = QRect(variantRight ? main.right() + 1 : main.left() - w, v.bottom() + 1, w, std::min(panel->height(), below));
        return out;
    }
    return std::nullopt;
}
}

SideWindows ArrangeSideWindows(const QRect &area, const QRect &main, std::optional<QSize> variant,
                               std::optional<QSize> panel, QSize minimum, MainWindowMove move)
{
    // Without a usable area there is nothing to measure against, so the windows get their full
    // sizes at the main window's sides.
    if (area.isEmpty()) {
        SideWindows out{main, std::nullopt, std::nullopt, false};
        if (variant)
            out.variant = QRect(QPoint(main.right() + 1, main.top()), *variant);
        if (panel)
            out.panel = QRect(QPoint(main.left() - panel->width(), main.top()), *panel);
        return out;
    }
    if (auto here = arrangeAt(area, main, variant, panel, minimum))
        return *here;
    if (move == MainWindowMove::Allowed) {
        // Room for one column beside the main window: the variant window
        // over the panel when both fit in the height, else side by side.
        const int v = variant ? variant->width() : 0;
        // The panel counts with its minimum height here, as arrangeAt may cut it down to that.
        const bool stacked = variant && panel && variant->height() + minimum.height() <= area.height();
        std::vector<int> columns;
        if (!panel)
            columns = {v};
        else if (!variant)
            columns = {minimum.width()};
        else if (stacked)
            columns = {std::max(v, minimum.width()), v + minimum.width()};
        else
            columns = {v + minimum.width()};
        // The narrower column comes first, for the smaller move. Stacking can still fail when the
        // main window's top is so low that too little height is left under the variant window;
        // then the sum of both widths is tried.
        for (const int needed : columns) {
            if (main.width() + needed > area.width())
                continue;
            // The shortest move that frees the column, on the nearer side.
            QRect toLeft = main, toRight = main;
            // In an area 0 to 1365, a 561 wide main window and 254 needed give 1366 - 254 - 561 =
            // 551, which leaves columns 1112 to 1365 free.
            toLeft.moveLeft(area.right() + 1 - needed - main.width());
            toRight.moveLeft(area.left() + needed);
            const bool leftNearer = std::abs(toLeft.left() - main.left()) <= std::abs(toRight.left() - main.left());
            for (const QRect &m : leftNearer ? std::vector<QRect>{toLeft, toRight} : std::vector<QRect>{toRight, toLeft})
                if (auto moved = arrangeAt(area, m, variant, panel, minimum))
                    return *moved;
        }
    }
    // Too small a screen: the variant window as it always docked, the panel
    // low on the side with more room, leaving the top bar free.
    SideWindows out{main, std::nullopt, std::nullopt, true};
    if (variant) {
        const int rightFree = area.right() - main.right();
        // Left is taken only when the right is too narrow and the left is wide enough. When
        // neither is, inside() pushes the frame back over the main window.
        const int x = rightFree >= variant->width() || main.left() - area.left() < variant->width()
                          ? main.right() + 1
                          : main.left() - variant->width();
        out.variant = inside(QRect(QPoint(x, main.top()), *variant), area);
    }
    if (panel) {
        // A third of the way down the main window, but raised if less than the minimum height
        // would remain under it.
        const int top = std::min(main.top() + main.height() / 3, area.bottom() + 1 - minimum.height());
        const QSize s(panel->width(), std::min(panel->height(), area.bottom() + 1 - top));
        const bool right = area.right() - main.right() >= main.left() - area.left();
        out.panel = inside(QRect(QPoint(right ? area.right() + 1 - s.width() : area.left(), top), s), area);
    }
    return out;
}

// Collects candidates in order of preference and returns the first that lies in the area and
// touches neither the main window nor a taken frame.
std::optional<QRect> PlacePalette(const QRect &area, const QRect &main, const std::vector<QRect> &taken, QSize palette,
                                  QSize minimum)
{
    if (area.isEmpty())
        return QRect(QPoint(main.left(), main.bottom() + 1), palette);
    // The bounding box of the placed windows: to the right or left of it no taken frame can be in
    // the way.
    QRect all = main;
    for (const QRect &t : taken)
        all = all.united(t);
    auto free = [&](const QRect &r) {
        if (!area.contains(r) || r.intersects(main))
            return false;
        return std::none_of(taken.begin(), taken.end(), [&](const QRect &t) { return r.intersects(t); });
    };
    auto fits = [&](int width, int height) { return width >= minimum.width() && height >= minimum.height(); };
    std::vector<QRect> tries;
    // Below or above the main window, from its left edge, else flush with the screen's right.
    for (const int room : {area.bottom() - main.bottom(), main.top() - area.top()}) {
        // Room may be zero or negative when the main window reaches the edge; fits() then refuses
        // it.
        const int w = std::min(palette.width(), area.width()), h = std::min(palette.height(), room);
        if (!fits(w, h))
            continue;
        const int y = room == area.bottom() - main.bottom() ? main.bottom() + 1 : main.top() - h;
        const int x = std::clamp(main.left(), area.left(), area.right() + 1 - w);
        // Three positions in the same strip, because a side window reaching into it may block one
        // and leave another free.
        tries.push_back(QRect(x, y, w, h));
        tries.push_back(QRect(area.right() + 1 - w, y, w, h));
        tries.push_back(QRect(area.left(), y, w, h));
    }
    // Beside everything, at the main window's top.
    for (const int room : {area.right() - all.right(), all.left() - area.left()}) {
        const int w = std::min(palette.width(), room), h = std::min(palette.height(), area.height());
        if (!fits(w, h))
            continue;
        const int x = room == area.right() - all.right() ? all.right() + 1 : all.left() - w;
        const int y = std::clamp(main.top(), area.top(), area.bottom() + 1 - h);
        tries.push_back(QRect(x, y, w, h));
    }
    for (const QRect &r : tries)
        if (free(r))
            return r;
    return std::nullopt;
}
