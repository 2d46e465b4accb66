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
};

std::vector<InfoField> infoFields(const GlyphInfo &info);
// Every field as "caption<TAB>value" lines, for one copy of everything.
QString infoFieldsText(const std::vector<InfoField> &fields);
