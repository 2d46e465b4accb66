#pragma once
// What a screen reader says for a glyph cell or a record row: the codes
// that tell the glyphs of one character apart, not the bare character.
#include "glyphentry.h"

#include <QString>
#include <optional>

struct GlyphFacts {
    QString glyph;             // the text shown: base character and selector
    QString mjCode;            // MJ060248; empty for radicals and kana
    QString codePoint;         // U+9089
    QString selector;          // U+E0110; empty without one
    std::optional<int> strokes;
    QString label;             // 常用漢字, 変体仮名 …; empty without one
};

// The facts of a listed glyph; label: what its cell is labelled.
GlyphFacts glyphFacts(const GlyphEntry &entry, const QString &label);
// The facts of a record row: its glyph and MJ code.
GlyphFacts recordFacts(const QString &glyph, const QString &mjCode);

// "MJ060248 U+9089 U+E0110 邉 18画 常用漢字": the parts there are, blank-separated,
// the character without its selector.
QString glyphAccessibleName(const GlyphFacts &facts);
