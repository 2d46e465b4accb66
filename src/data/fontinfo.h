#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// One glyph of the glyph grid: label, detail lines and codes in the "$" form.
struct TFontInfo {
    QString Sesaku;
    QString CodeLIst;
    QString Yomi;
    QString ucs;
    QString ivs;
    QString NewGlyph;
    bool operator==(const TFontInfo &) const = default;
};

using TGlyphList = std::vector<TFontInfo>;
