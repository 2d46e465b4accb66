#pragma once
// How labels look: one Japanese UI face for every caption and label, and
// glyph labels in a colour that stays readable on any cell background.
#include <QColor>
#include <QFont>
#include <QPalette>

// Noto Sans CJK JP (fonts-noto-cjk): the face for every label, so that no
// caption mixes the Latin letters of one face with the kana of another.
QString uiFamily();
QFont uiFont(int pixelSize);
// The label under a glyph (常用漢字, 新字体 …).
QFont glyphLabelFont();

// WCAG contrast ratio of two colours, 1 to 21.
double contrastRatio(const QColor &a, const QColor &b);
// Blue where blue can be read on the cell (a plain cell of a light
// palette); otherwise a lighter blue, or the palette's own text colour for
// that background, whichever reads; the one with the most contrast when
// none reaches 4.5:1.
QColor glyphLabelColor(const QPalette &palette, bool highlighted);
