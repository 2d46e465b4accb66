#include "glyphpainter.h"

#include <QGlyphRun>
#include <QPainter>
#include <hb.h>

namespace {
hb_blob_t *referenceTable(hb_face_t *, hb_tag_t tag, void *user)
{
    const auto *raw = static_cast<const QRawFont *>(user);
    const char t[4] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag)};
    auto *data = new QByteArray(raw->fontTable(t));
    if (data->isEmpty()) {
        delete data;
        return nullptr;
    }
    return hb_blob_create(data->constData(), unsigned(data->size()), HB_MEMORY_MODE_READONLY, data,
                          [](void *d) { delete static_cast<QByteArray *>(d); });
}
}

GlyphPainter::GlyphPainter(const QFont &font) : qfont(font)
{
    raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return;
    hb_face_t *face = hb_face_create_for_tables(referenceTable, &raw, nullptr);
    hb_face_set_upem(face, unsigned(raw.unitsPerEm()));
    hbFont = hb_font_create(face);
    hb_face_destroy(face);
    const int upem = int(raw.unitsPerEm());
    hb_font_set_scale(hbFont, upem, upem);
}

GlyphPainter::~GlyphPainter()
{
    if (hbFont)
        hb_font_destroy(hbFont);
}

QList<quint32> GlyphPainter::glyphIndexes(const QString &text) const
{
    QList<quint32> out;
    if (!hbFont || text.isEmpty())
        return out;
    hb_buffer_t *buf = hb_buffer_create();
    hb_buffer_add_utf16(buf, reinterpret_cast<const uint16_t *>(text.utf16()), int(text.size()), 0, int(text.size()));
    hb_buffer_guess_segment_properties(buf);
    hb_shape(hbFont, buf, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buf, &n);
    for (unsigned i = 0; i < n; ++i) {
        if (info[i].codepoint == 0) {
            out.clear();
            break;
        }
        out << info[i].codepoint;
    }
    hb_buffer_destroy(buf);
    return out;
}

void GlyphPainter::draw(QPainter &painter, const QRectF &rect, const QString &text, const QColor &color) const
{
    if (text.isEmpty())
        return;
    painter.save();
    painter.setPen(color);
    if (!hbFont) {
        painter.setFont(qfont);
        painter.drawText(rect, Qt::AlignCenter, text);
        painter.restore();
        return;
    }
    hb_buffer_t *buf = hb_buffer_create();
    hb_buffer_add_utf16(buf, reinterpret_cast<const uint16_t *>(text.utf16()), int(text.size()), 0, int(text.size()));
    hb_buffer_guess_segment_properties(buf);
    hb_shape(hbFont, buf, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buf, &n);
    const hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(buf, &n);
    bool missing = false;
    for (unsigned i = 0; i < n; ++i)
        missing = missing || info[i].codepoint == 0;
    if (missing || n == 0) {
        hb_buffer_destroy(buf);
        painter.setFont(qfont);
        painter.drawText(rect, Qt::AlignCenter, text);
        painter.restore();
        return;
    }
    const qreal scale = raw.pixelSize() / raw.unitsPerEm();
    QList<quint32> glyphs;
    QList<QPointF> points;
    qreal x = 0;
    for (unsigned i = 0; i < n; ++i) {
        glyphs << info[i].codepoint;
        points << QPointF(x + pos[i].x_offset * scale, -pos[i].y_offset * scale);
        x += pos[i].x_advance * scale;
    }
    hb_buffer_destroy(buf);
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(points);
    const qreal height = raw.ascent() + raw.descent();
    const QPointF origin(rect.left() + (rect.width() - x) / 2, rect.top() + (rect.height() - height) / 2 + raw.ascent());
    painter.drawGlyphRun(origin, run);
    painter.restore();
}
