#pragma once
// A grid of square glyph cells over a GlyphModel: the glyph grid and the
// variant grid. The behaviour both share lives here: cells without a glyph
// refuse to become current, A selects every glyph, C copies, Esc dismisses,
// glyphs are dragged and dropped. The grid reports through signals.
#include "glyphdrag.h"
#include "glyphmodel.h"
#include "glyphpainter.h"
#include "zoom.h"

#include <QTableView>
#include <memory>
#include <optional>

// The colour of the lines between cells: apart from the cells on light and
// dark palettes alike.
QColor GridLineColor(const QPalette &palette);

class GlyphGridView : public QTableView {
    Q_OBJECT
public:
    explicit GlyphGridView(DropSite site, QWidget *parent = nullptr);
    ~GlyphGridView() override;

    void setGlyphModel(GlyphModel *model);
    GlyphModel *glyphModel() const { return glyphs; }
    void setGlyphFont(const QFont &font);
    void setCellSize(int size);
    // Zoom: the grid's cell sizes and what follows from them. Ctrl+wheel,
    // Ctrl+plus and Ctrl+minus step through them, Ctrl+0 goes back to 100 %.
    void setZoomRule(const ZoomRule &rule, const QString &glyphFamily);
    // Cell side, glyph font and columns for a size (held within bounds);
    // the current glyph and the select-all state stay.
    void setZoomedCell(int cell);
    int zoomedCell() const { return zoomCell; }
    // The sites whose glyphs may be dropped here.
    void setDropSources(const QList<DropSite> &sites) { dropSources = sites; }

    // The current cell; the first when there is none.
    QModelIndex currentCell() const;
    // The entry of the current cell, when the cell holds a glyph.
    std::optional<int> currentEntry() const;
    // Moves to an entry's cell as a user would: cellPicked() first, then the
    // move unless the cell holds no glyph, then cellClicked() if it moved.
    void moveTo(int entry);
    // Moves without asking (the select-all corner).
    void setCurrentCellUnchecked(int column, int row);
    // The select-all state: every glyph highlighted, the last cell current.
    void selectAllGlyphs();

signals:
    // A cell was picked by a click, a key or moveTo(); it became current
    // only if it holds a glyph. Any pick ends the select-all state.
    void cellPicked(const QModelIndex &cell);
    // After a click on a cell, or after the current cell moved.
    void cellClicked();
    void glyphDoubleClicked();
    // A middle click on a glyph, which became current first.
    void glyphMiddleClicked();
    // C in the select-all state, or Ctrl+C on a glyph; held: the modifiers
    // of that key press.
    void copyRequested(Qt::KeyboardModifiers held);
    // Esc.
    void dismissed();
    // A with more than one glyph listed.
    void allSelected();
    // The cell size changed by a zoom step.
    void zoomed(int cell);
    // The context menu for the current glyph: a right click on a glyph
    // (which becomes current) or the menu key. globalPos: where to open it.
    void menuRequested(const QPoint &globalPos);
    // A glyph from one of the drop sources was dropped here.
    void glyphDropped(const QString &glyph);
    // A drag of ours ended: where (None when outside the program or refused).
    void dragEnded(DropSite target);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    friend class GlyphCellDelegate;
    // Reports the pick; true when the cell holds a glyph.
    bool pick(const QModelIndex &cell);
    bool tryMove(const QModelIndex &cell);
    void startDrag();
    void zoomBy(int steps);

    DropSite site;
    QList<DropSite> dropSources;
    GlyphModel *glyphs = nullptr;
    std::unique_ptr<GlyphPainter> painter;
    QFont labelFont;
    QPoint pressPos;
    bool dragArmed = false;
    std::optional<ZoomRule> zoomRule;
    QString zoomFamily;
    int zoomCell = 0;
    WheelZoom wheel;
};
