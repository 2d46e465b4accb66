/*
 * Shapes text with HarfBuzz and fills the resulting glyphs as outlines taken from QRawFont. The
 * constructor ties a HarfBuzz font to a face shared between painters; draw() then gets glyph
 * indexes and positions from shape() and paths from outline(). When shape() comes back empty, for
 * want of a valid font or of a character, draw() leaves the text to QPainter.
 */
#include "glyphpainter.h"

#include <QHash>
#include <QPainter>
#include <hb.h>

namespace {
hb_blob_t *referenceTable(hb_face_t *, hb_tag_t tag, void *user)
{
    const auto *raw = static_cast<const QRawFont *>(user);
    // The tag packs four characters with the first in the highest byte: 0x636D6170 becomes c, m,
    // a, p.
    const char t[4] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag)};
    auto *data = new QByteArray(raw->fontTable(t));
    if (data->isEmpty()) {
        delete data;
        return nullptr;
    }
    // The blob points into the byte array without copying it, so the array lives on the heap and
    // is deleted by the blob's own callback.
    return hb_blob_create(data->constData(), unsigned(data->size()), HB_MEMORY_MODE_READONLY, data,
                          [](void *d) { delete static_cast<QByteArray *>(d); });
}

// One face per font for every painter, whatever its size: the tables the
// shaping reads (the cmap alone is ~280 KB for IPAmj) are copied once.
hb_face_t *sharedFace(const QRawFont &raw)
{
    // Never destroyed: a font outliving the application object could not be.
    static auto *const faces = new QHash<QString, hb_face_t *>;
    const QString key = raw.familyName() + QLatin1Char('\n') + raw.styleName();
    hb_face_t *&face = (*faces)[key];
    if (!face) {
        // HarfBuzz fetches tables on demand, possibly after the caller's QRawFont is gone, so the
        // face owns a copy.
        face = hb_face_create_for_tables(referenceTable, new QRawFont(raw),
                                         [](void *r) { delete static_cast<QRawFont *>(r); });
        hb_face_set_upem(face, unsigned(raw.unitsPerEm()));
    }
    return face;
}
}

namespace {
// About 1 MB of outlines (24 bytes an element), a hundred or two glyphs:
// more than a screen full of each grid, so a repaint draws from here.
constexpr qsizetype kOutlineElements = 40000;
}

GlyphPainter::GlyphPainter(const QFont &font) : qfont(font), outlines(kOutlineElements)
{
    raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return;
    hbFont = hb_font_create(sharedFace(raw));
    // With the scale set to the units per em, shaping answers in font units and shape() converts
    // them to pixels. At 2048 units and 40 pixels, an advance of 2048 becomes 40.
    const int upem = int(raw.unitsPerEm());
    hb_font_set_scale(hbFont, upem, upem);
}

GlyphPainter::~GlyphPainter()
{
    if (hbFont)
        hb_font_destroy(hbFont);
}

GlyphPainter::Shaped GlyphPainter::shape(const QString &text) const
{
    Shaped out;
    if (!hbFont || text.isEmpty())
        return out;
    hb_buffer_t *buf = hb_buffer_create();
    hb_buffer_add_utf16(buf, reinterpret_cast<const uint16_t *>(text.utf16()), int(text.size()), 0, int(text.size()));
    hb_buffer_guess_segment_properties(buf);
    hb_shape(hbFont, buf, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buf, &n);
    const hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(buf, &n);
    const qreal scale = raw.pixelSize() / raw.unitsPerEm();
    for (unsigned i = 0; i < n; ++i) {
        // After shaping, codepoint holds a glyph index, and 0 is the missing glyph. One such glyph
        // discards the whole result, so a text is never drawn half by each method; break still
        // reaches the buffer's release.
        if (info[i].codepoint == 0) { // a character the font lacks
            out = {};
            break;
        }
        out.glyphs << info[i].codepoint;
        // HarfBuzz counts y upwards and the painter downwards, hence the minus sign.
        out.positions << QPointF(out.advance + pos[i].x_offset * scale, -pos[i].y_offset * scale);
        out.advance += pos[i].x_advance * scale;
    }
    hb_buffer_destroy(buf);
    return out;
}

// The reference holds only until the next call, which may evict the cached path or overwrite
// oversized. draw() copies it at once through translated().
const QPainterPath &GlyphPainter::outline(quint32 glyph) const
{
    if (const QPainterPath *cached = outlines.object(glyph))
        return *cached;
    QPainterPath path = raw.pathForGlyph(glyph);
    const qsizetype cost = qMax<qsizetype>(1, path.elementCount());
    // QCache deletes an object costing more than its limit straight away, so the lookup after
    // insert() would return null for such a path.
    if (cost > outlines.maxCost()) { // drawn once, not kept
        oversized = std::move(path);
        return oversized;
    }
    outlines.insert(glyph, new QPainterPath(std::move(path)), cost);
    return *outlines.object(glyph);
}

QList<quint32> GlyphPainter::glyphIndexes(const QString &text) const { return shape(text).glyphs; }

void GlyphPainter::draw(QPainter &painter, const QRectF &rect, const QString &text, const QColor &color) const
{
    if (text.isEmpty())
        return;
    painter.save();
    painter.setPen(color);
    const Shaped s = shape(text);
    if (s.glyphs.isEmpty()) {
        painter.setFont(qfont);
        painter.drawText(rect, Qt::AlignCenter, text);
    } else {
        const qreal height = raw.ascent() + raw.descent();
        painter.setRenderHint(QPainter::Antialiasing);
        // Moves the origin to the left end of the baseline. With ascent 44 and descent 6 in a rect
        // 100 high, the baseline lies (100 - 50) / 2 + 44 = 69 below the top.
        painter.translate(rect.left() + (rect.width() - s.advance) / 2,
                          rect.top() + (rect.height() - height) / 2 + raw.ascent());
        const QBrush brush(color);
        for (qsizetype i = 0; i < s.glyphs.size(); ++i)
            painter.fillPath(outline(s.glyphs[i]).translated(s.positions[i]), brush);
    }
    painter.restore();
}

QFont FontWithCellHeight(const QString &family, int cellHeight)
{
    QFont probe(family);
    probe.setPixelSize(100);
    const QRawFont raw = QRawFont::fromFont(probe);
    const qreal cell = raw.isValid() ? raw.ascent() + raw.descent() : 100;
    QFont f(family);
    // Scales from the 100 pixel probe: if its cell measures 125, a wanted height of 50 gives 50 *
    // 100 / 125 = 40 pixels.
    f.setPixelSize(qMax(1, qRound(cellHeight * 100 / cell)));
    return f;
}
