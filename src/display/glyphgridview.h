#pragma once
// A grid of square glyph cells over a GlyphModel: the glyph grid and the
// variant grid. The behaviour both share lives here: cells without a glyph
// refuse to become current, A selects every glyph, C copies, Esc dismisses,
// glyphs are dragged and dropped. The grid reports through signals.
#include "glyphdrag.h"
#include "glyphmodel.h"
#include "glyphpainter.h"

#include <QTableView>
#include <memory>
#include <optional>

class GlyphGridView : public QTableView {
    Q_OBJECT
public:
    explicit GlyphGridView(DropSite site, QWidget *parent = nullptr);
    ~GlyphGridView() override;

    void setGlyphModel(GlyphModel *model);
    GlyphModel *glyphModel() const { return glyphs; }
    void setGlyphFont(const QFont &font);
    void setCellSize(int size);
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
    // C in the select-all state, or Ctrl+C on a glyph; held: the modifiers
    // of that key press.
    void copyRequested(Qt::KeyboardModifiers held);
    // Esc.
    void dismissed();
    // A with more than one glyph listed.
    void allSelected();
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

    DropSite site;
    QList<DropSite> dropSources;
    GlyphModel *glyphs = nullptr;
    std::unique_ptr<GlyphPainter> painter;
    QFont labelFont;
    QPoint pressPos;
    bool dragArmed = false;
};
