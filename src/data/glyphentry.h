#pragma once
#include <QString>
#include <optional>
#include <vector>

// One glyph of a glyph grid: what its cell shows, what it is (its code
// points, MJ code and stroke count) and the description under the grid.
// Every code shown, copied or spoken is made from these values.
struct GlyphEntry {
    enum class Kind {
        Glyph,      // an MJ glyph: code line "MJ028000   U+9089   E010F"
        Hentaigana, // an MJ hentaigana: "MJ090023   U+1B017"
        Character,  // a character without an MJ code of its own (radical form, kana, variant): "U+6C34"
    };
    Kind kind = Kind::Character;
    QString glyph;    // what the cell shows and a plain copy takes
    QString category; // 常用漢字, 人名用漢字, 変体仮名, 音価 …: the cell's label
    QString mjCode;   // empty for a Character
    char32_t base = 0;     // the base character
    char32_t selector = 0; // its variation selector, 0 for none
    std::optional<int> strokes;
    QString readingLine; // stroke count and readings, or a description
    QString newForm;     // the code point when the glyph is the new form of a pair
    QString source;      // the 字母 (source kanji) of a hentaigana; empty for others
    bool operator==(const GlyphEntry &) const = default;
};

using GlyphList = std::vector<GlyphEntry>;

// The code line shown under the grid: MJ code, code point, and for a glyph
// its selector's digits (empty without one).
QString CodeLine(const GlyphEntry &entry);
// "U+9089"; empty for 0.
QString CodePointLabel(char32_t cp);
