#pragma once
// A grid of square glyph cells (the glyph grid and the variant grid). The
// owner decides which cells may be selected, what each cell looks like in
// the select-all state and what the keys do; the grid only asks.
#include "glyphpainter.h"

#include <QDropEvent>
#include <QTableWidget>
#include <functional>
#include <memory>
#include <optional>

class GlyphGridView : public QTableWidget {
    Q_OBJECT
public:
    GlyphGridView(const QString &dragSourceName, QWidget *parent = nullptr);
    ~GlyphGridView() override;

    void setGlyphFont(const QFont &font);
    void setCellSize(int size);
    int cellSize() const { return cell; }

    // Shape and texts: every cell emptied, every row cellSize() high.
    void shape(int rows, int columns);
    QString cellText(int column, int row) const;
    void setCellText(int column, int row, const QString &text);
    int col() const { return currentColumn() < 0 ? 0 : currentColumn(); }
    int rowPos() const { return currentRow() < 0 ? 0 : currentRow(); }
    // Moves made by code, one coordinate at a time like a user move: the
    // selection check runs first and may refuse; an unchanged value does nothing.
    void setRowPos(int row);
    void setColPos(int column);
    // Moves without asking (the select-all corner).
    void forceCurrent(int column, int row);
    // Paints the whole grid now.
    void repaintNow();

    // Answers whether the cell may become current; runs before every move.
    std::function<bool(int column, int row)> selectCell;
    // Whether a non-current cell is drawn highlighted (the select-all look);
    // and whether the current cell is.
    std::function<bool(int column, int row)> highlighted;
    std::function<std::optional<QString>(int column, int row)> label;
    std::function<void(QKeyEvent *)> keyDown;          // before navigation
    std::function<void()> clicked;                     // after a click or a move of the current cell
    std::function<void()> doubleClicked;
    std::function<bool(const QString &source)> acceptDrop;
    std::function<void(const QString &source, const QString &text)> dropped;
    std::function<void(const QString &target)> dragEnded; // where our drag ended ("" when nowhere)
    QString sourceName() const { return source; }

    static const char *kMimeSource;
    static const char *kMimeTarget;
    // Which of our grids a drag comes from ("" for anything else).
    static QString dragSource(const QMimeData *mime);
    // Accepts a drag event when accept() says yes for its source.
    static bool acceptFrom(QDropEvent *e, const std::function<bool(const QString &)> &accept);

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
    bool tryMove(int column, int row);
    void startDrag();
    QString source;
    int cell = 82;
    std::unique_ptr<GlyphPainter> painter;
    QFont labelFont;
    QPoint pressPos;
    bool dragArmed = false;
};
