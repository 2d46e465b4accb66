/*
 * Shows one glyph centred in a widget and leaves copying to whoever listens to copyRequested().
 * The constructor goes through setCell(), which builds the painter, so paintEvent() can count on
 * having one.
 */
#include "glyphview.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

namespace {
const QString kGlyphFamily = QStringLiteral("IPAmj明朝");
}

GlyphView::GlyphView(int cell, QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCell(cell);
}

GlyphView::~GlyphView() = default;

void GlyphView::setGlyph(const QString &glyph)
{
    text = glyph;
    update();
}

void GlyphView::setCell(int cell)
{
    // Multiplying first matters in integer arithmetic: a side of 164 gives 170, whereas 85 / 82
    // alone would be 1.
    side = cell;
    // The grids' ratio of character cell to grid cell (85 in 82).
    painter = std::make_unique<GlyphPainter>(FontWithCellHeight(kGlyphFamily, cell * 85 / 82));
    updateGeometry();
    update();
}

QSize GlyphView::sizeHint() const { return {side, side}; }

void GlyphView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    painter->draw(p, QRectF(rect()), text, palette().color(QPalette::Text));
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // Inset by one pixel so that the 2 pixel pen stays inside the widget.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void GlyphView::keyPressEvent(QKeyEvent *e)
{
    // Without a glyph the key goes on to QWidget, which leaves it to the parent.
    if (e->matches(QKeySequence::Copy) && !text.isEmpty()) {
        emit copyRequested();
        return;
    }
    QWidget::keyPressEvent(e);
}

void GlyphView::contextMenuEvent(QContextMenuEvent *e)
{
    if (text.isEmpty())
        return;
    QMenu menu(this);
    menu.addAction(QStringLiteral("コピー\tCtrl+C"), this, &GlyphView::copyRequested);
    menu.exec(e->globalPos());
}
