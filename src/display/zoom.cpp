/*
 * Computes the cell sizes of a grid from a ladder of percentages, and from a size its columns and
 * font cell. Sizes are compared in rounded pixels, not in per cent, so a cell between two rungs
 * still finds its neighbours.
 */
#include "zoom.h"

#include <algorithm>
#include <cmath>

namespace {
int sizeAt(const ZoomRule &rule, int percent) { return int(std::lround(rule.defaultCell * percent / 100.0)); }
}

int minimumCell(const ZoomRule &rule) { return sizeAt(rule, kZoomPercents.front()); }
int maximumCell(const ZoomRule &rule) { return sizeAt(rule, kZoomPercents.back()); }

int boundedCell(const ZoomRule &rule, int cell) { return std::clamp(cell, minimumCell(rule), maximumCell(rule)); }

int zoomedCell(const ZoomRule &rule, int cell, int steps)
{
    cell = boundedCell(rule, cell);
    for (; steps > 0; --steps) {
        // With a default of 82, a cell of 80 goes up to 82 (100 %); one step down would give 74
        // (90 %).
        const auto next = std::find_if(kZoomPercents.begin(), kZoomPercents.end(),
                                       [&](int p) { return sizeAt(rule, p) > cell; });
        if (next == kZoomPercents.end())
            break;
        cell = sizeAt(rule, *next);
    }
    for (; steps < 0; ++steps) {
        const auto prev = std::find_if(kZoomPercents.rbegin(), kZoomPercents.rend(),
                                       [&](int p) { return sizeAt(rule, p) < cell; });
        if (prev == kZoomPercents.rend())
            break;
        cell = sizeAt(rule, *prev);
    }
    return cell;
}

int columnsAt(const ZoomRule &rule, int cell, int listColumns)
{
    if (listColumns != rule.defaultColumns)
        return listColumns;
    // Whole cells only: 5 * 82 / 94 gives 4 columns at 115 %.
    return std::max(1, rule.defaultColumns * rule.defaultCell / std::max(1, cell));
}

int fontCellAt(const ZoomRule &rule, int cell)
{
    return std::max(1, int(std::lround(double(cell) * rule.defaultFontCell / rule.defaultCell)));
}

int WheelZoom::steps(int angleDelta)
{
    if ((angleDelta > 0 && pending < 0) || (angleDelta < 0 && pending > 0))
        pending = 0;
    pending += angleDelta;
    // Division truncates toward zero, so both directions keep their remainder: 150 gives one step
    // and leaves 30, -150 gives -1 and leaves -30.
    const int n = pending / 120;
    pending -= n * 120;
    return n;
}
