#pragma once
#include <QString>
#include <vector>

// One glyph of a glyph grid: the text its cell shows, the lines shown under
// the grid for it, and its code points in the "$" form ("$9089", "$E010F";
// "$0" for no selector).
struct GlyphEntry {
    QString glyph;        // what the cell shows and a plain copy takes
    QString category;     // 常用漢字, 人名用漢字, 変体仮名, 字母 …: the cell's label
    QString codeLine;     // MJ code, code point, selector
    QString readingLine;  // stroke count and readings, or a description
    QString baseCode;     // the base character
    QString selectorCode; // the variation selector, "$0" for none
    QString newForm;      // the code point when the glyph is the new form of a pair
    QString source;       // the 字母 (source kanji) of a hentaigana; empty for others
    bool operator==(const GlyphEntry &) const = default;
};

using GlyphList = std::vector<GlyphEntry>;
