#pragma once
// What a screen reader says for a glyph cell or a record row: the codes
// that tell the glyphs of one character apart, not the bare character.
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

// The facts of a glyph from its text and the two detail lines the grid
// shows for it ("MJ060248   U+9089   E0110", "18 画　ヘン・あたり").
GlyphFacts glyphFacts(const QString &glyph, const QString &codeLine, const QString &readingLine,
                      const QString &label);

// "MJ060248 U+9089 U+E0110 邉 18画 常用漢字": the parts there are, blank-separated,
// the character without its selector.
QString glyphAccessibleName(const GlyphFacts &facts);
