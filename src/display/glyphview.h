#pragma once
// One glyph drawn large through the HarfBuzz path of the grids, so that a
// base character with a selector shows the exact variation glyph.
#include "glyphpainter.h"

#include <QWidget>
#include <memory>

class GlyphView : public QWidget {
    Q_OBJECT
public:
    // cell: side of the square the glyph is drawn in, in pixels.
    explicit GlyphView(int cell, QWidget *parent = nullptr);
    ~GlyphView() override;

    void setGlyph(const QString &glyph);
    QString glyph() const { return text; }
    void setCell(int cell);
    int cell() const { return side; }
    const GlyphPainter &glyphPainter() const { return *painter; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // Ctrl+C, or コピー from the context menu.
    void copyRequested();

protected:
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    int side;
    QString text;
    std::unique_ptr<GlyphPainter> painter;
};
