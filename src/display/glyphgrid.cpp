#include "glyphgrid.h"

GridShape FillGlyphGrid(int entries, int columns)
{
    GridShape s;
    s.columns = columns > 0 ? columns : 1;
    s.rows = (entries - 1) / s.columns + 1; // C++ division truncates toward zero
    return s;
}

int GlyphIndex(int column, int row, int columns) { return row * columns + column; }

std::pair<QString, QString> DetailTexts(const TFontInfo &entry)
{
    return {QLatin1Char(' ') + entry.CodeLIst, QLatin1String("  ") + entry.Yomi};
}

std::optional<QString> GlyphLabel(const TFontInfo &entry)
{
    if (entry.Sesaku.isEmpty())
        return std::nullopt;
    if (entry.Sesaku == QStringLiteral("常用漢字") && !entry.NewGlyph.isEmpty())
        return QStringLiteral("新字体");
    return entry.Sesaku;
}
