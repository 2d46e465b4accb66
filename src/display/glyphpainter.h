#pragma once
// Draws glyph text with the variation glyph the font's cmap format 14 maps a
// base + selector pair to. Qt's own shaping drops the selector, so every
// glyph cell goes through here.
#include <QCache>
#include <QFont>
#include <QPainterPath>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <memory>

class QPainter;

// A font of the family whose character cell (ascent + descent) is the given
// height in pixels, as a positive Windows font height means it.
QFont FontWithCellHeight(const QString &family, int cellHeight);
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

private:
    struct Shaped {
        QList<quint32> glyphs; // empty when the font lacks a character
        QList<QPointF> positions;
        qreal advance = 0;
    };
    Shaped shape(const QString &text) const;
    const QPainterPath &outline(quint32 glyph) const;
    QFont qfont;
    // Glyphs are filled as outlines, kept up to a limit: Qt's own glyph
    // cache keeps a bitmap of every glyph ever drawn, and a long session
    // shows tens of thousands. Cost: path elements.
    mutable QCache<quint32, QPainterPath> outlines;
    mutable QPainterPath oversized;
    QRawFont raw;
    hb_font_t *hbFont = nullptr;
};
