/*
 * Computes the shape of the glyph grid and the texts around it from plain values, keeping no
 * state.
 */
#include "glyphgrid.h"

#include <QStringList>

GridShape FillGlyphGrid(int entries, int columns)
{
    GridShape s;
    // At least one column, so the division below never divides by zero.
    s.columns = columns > 0 ? columns : 1;
    // Ten entries in four columns give 9 / 4 + 1 = 3 rows, and eight give 7 / 4 + 1 = 2.
    s.rows = (entries - 1) / s.columns + 1; // C++ division truncates toward zero
    return s;
}

// The inverse of GridShape::cellOf: column 2 of row 3 in five columns is entry 17.
int GlyphIndex(int column, int row, int columns) { return row * columns + column; }

std::pair<QString, QString> DetailTexts(const GlyphEntry &entry)
{
    // The selector in the notation of every other code shown: U+E0110.
    QString code = CodeLine(entry);
    // Only a glyph with a selector gets its line rebuilt; other entries keep what CodeLine gives.
    if (entry.kind == GlyphEntry::Kind::Glyph && entry.selector)
        code = entry.mjCode + QStringLiteral("   ") + CodePointLabel(entry.base) + QStringLiteral("   ")
               + CodePointLabel(entry.selector);
    return {QLatin1Char(' ') + code, QLatin1String("  ") + entry.readingLine};
}

std::optional<QString> GlyphLabel(const GlyphEntry &entry)
{
    if (entry.category.isEmpty())
        return std::nullopt;
    // An entry of this category that has a newForm is labelled 新字体 instead of by its category.
    if (entry.category == QStringLiteral("常用漢字") && !entry.newForm.isEmpty())
        return QStringLiteral("新字体");
    return entry.category;
}

QString ResultCountTitle(const QString &baseTitle, int count)
{
    return baseTitle + QStringLiteral("　検索数 : ") + QString::number(count) + QStringLiteral(" 件");
}
