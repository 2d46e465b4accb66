#pragma once
// Draws glyph text with the variation glyph the font's cmap format 14 maps a
// base + selector pair to. Qt's own shaping drops the selector, so every
// glyph cell goes through here.
#include <QFont>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <memory>

class QPainter;
struct hb_font_t;

class GlyphPainter {
public:
    // font: the family and pixel size to draw with.
    explicit GlyphPainter(const QFont &font);
    ~GlyphPainter();
    GlyphPainter(const GlyphPainter &) = delete;
    GlyphPainter &operator=(const GlyphPainter &) = delete;

    // Draws text centred in rect. Falls back to the painter's own text
    // drawing when the font lacks a character.
    void draw(QPainter &painter, const QRectF &rect, const QString &text, const QColor &color) const;
    // Glyph indexes the font gives for text (selectors applied); empty when a
    // character is missing.
    QList<quint32> glyphIndexes(const QString &text) const;
    bool valid() const { return hbFont != nullptr; }
    const QFont &font() const { return qfont; }

private:
    QFont qfont;
    QRawFont raw;
    hb_font_t *hbFont = nullptr;
};
