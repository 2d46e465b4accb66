#pragma once
// The lines of the information panel, without widgets: one caption and
// value per fact that a glyph has; facts without a value are left out.
#include "addressdata.h"

#include <QString>
#include <vector>

struct InfoField {
    QString key;     // stays the same whatever the language (objectName, tests)
    QString caption; // 戸籍統一文字番号 …
    QString value;   // may hold line breaks (radicals, partners)
    bool characters = false; // the value shows characters: drawn in the glyph font
    // Characters the value offers, one per line at its start, to copy alone
    // and to search for the glyphs that reduce to them (縮退).
    std::vector<char32_t> targets;
};

// A shrink row as the panel writes it: "辺 (U+8FBA) 1-42-53　戸籍統一文字情報 親字・正字　ホップ数 1".
QString shrinkLine(const ShrinkRow &row);

std::vector<InfoField> infoFields(const GlyphInfo &info);
// Every field as "caption<TAB>value" lines, for one copy of everything.
QString infoFieldsText(const std::vector<InfoField> &fields);
