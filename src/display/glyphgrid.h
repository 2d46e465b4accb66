#pragma once
// Layout and texts of the glyph grid, without widgets.
#include "glyphentry.h"

#include <QString>
#include <optional>
#include <utility>

struct GridShape {
    int rows = 1;
    int columns = 1;
    // Cell of entry i, or {-1,-1} past the end.
    std::pair<int, int> cellOf(int i, int count) const
    {
        if (i < 0 || i >= count)
            return {-1, -1};
        return {i % columns, i / columns};
    }
};

// (n - 1) div c + 1 rows, truncating toward zero: 0 entries still give one row.
GridShape FillGlyphGrid(int entries, int columns);
int GlyphIndex(int column, int row, int columns);
// Code line (" " + code line) and reading line ("  " + reading line).
std::pair<QString, QString> DetailTexts(const GlyphEntry &entry);
// The label drawn under a glyph, or none.
std::optional<QString> GlyphLabel(const GlyphEntry &entry);
// The window title with the number of glyphs listed.
QString ResultCountTitle(const QString &baseTitle, int count);
