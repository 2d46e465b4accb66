#pragma once
// The zoom of a glyph grid, without widgets: which cell sizes a grid may
// take, how a step moves between them, and what follows from a size.
#include <array>

struct ZoomRule {
    int defaultCell;     // cell side in pixels at 100 %
    int defaultColumns;  // columns of a flowing list at 100 %
    int defaultFontCell; // character cell of the glyph font at 100 %
};
// The glyph grid: 5 columns of 82 px, glyphs in an 85 px character cell.
inline constexpr ZoomRule kGlyphGridZoom{82, 5, 85};
// The variant grid: 5 columns of 44 px, glyphs in a 43 px character cell.
inline constexpr ZoomRule kVariantGridZoom{44, 5, 43};

// The sizes a step lands on, in per cent of the default cell.
inline constexpr std::array<int, 10> kZoomPercents{60, 70, 80, 90, 100, 115, 130, 150, 175, 200};

int minimumCell(const ZoomRule &rule);
int maximumCell(const ZoomRule &rule);
// A size from elsewhere (the settings file) within the bounds.
int boundedCell(const ZoomRule &rule, int cell);
// steps > 0 zooms in, < 0 out, by that many sizes of the ladder; a size
// between two sizes of the ladder moves to the next one in that direction.
// At either bound the size stays.
int zoomedCell(const ZoomRule &rule, int cell, int steps);

// Columns of a list that flows row by row: as many cells as fit the width
// the default columns take at the default size (so exactly defaultColumns
// at 100 %), at least one. A list laid out in fixed columns (the pairs of
// the hentaigana list) keeps its columns, which fit at every size.
int columnsAt(const ZoomRule &rule, int cell, int listColumns);
// The glyph font's character cell for a cell size, in the default ratio.
int fontCellAt(const ZoomRule &rule, int cell);

// Turns wheel turns into zoom steps: 120 units (one notch) per step; the
// smaller units of a touchpad add up, and a change of direction starts anew.
class WheelZoom {
public:
    int steps(int angleDelta);

private:
    int pending = 0;
};
