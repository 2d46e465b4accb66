#include "glyphgridview.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

const char *GlyphGridView::kMimeSource = "application/x-glyvant-grid";
const char *GlyphGridView::kMimeTarget = "application/x-glyvant-drop-target";

class GlyphCellDelegate : public QStyledItemDelegate {
public:
    explicit GlyphCellDelegate(GlyphGridView *grid) : QStyledItemDelegate(grid), g(grid) {}
    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &idx) const override
    {
        const int c = idx.column(), r = idx.row();
        const QString text = g->cellText(c, r);
        const bool current = c == g->currentColumn() && r == g->currentRow() && !text.isEmpty();
        bool hi = g->highlighted ? g->highlighted(c, r) : current;
        const QPalette &pal = g->palette();
        p->fillRect(opt.rect, hi ? pal.color(QPalette::Active, QPalette::Highlight) : pal.color(QPalette::Base));
        const QColor fg = hi ? pal.color(QPalette::Active, QPalette::HighlightedText) : pal.color(QPalette::Text);
        if (g->painter && !text.isEmpty())
            g->painter->draw(*p, opt.rect, text, fg);
        if (g->label) {
            if (const auto l = g->label(c, r)) {
                p->save();
                p->setFont(g->labelFont);
                p->setPen(QColor(0, 0, 255));
                p->drawText(opt.rect, Qt::AlignBottom | Qt::AlignHCenter | Qt::TextSingleLine, *l);
                p->restore();
            }
        }
    }

private:
    GlyphGridView *g;
};

GlyphGridView::GlyphGridView(const QString &dragSourceName, QWidget *parent) : QTableWidget(parent), source(dragSourceName)
{
    setItemDelegate(new GlyphCellDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // square cells, whatever the glyph font's height
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::ClickFocus);
    setTabKeyNavigation(false);
    setAcceptDrops(true);
    setDragDropMode(DropOnly);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    labelFont = QFont(QStringLiteral("游ゴシック"));
    labelFont.setPointSize(9);
}

GlyphGridView::~GlyphGridView() = default;

void GlyphGridView::setGlyphFont(const QFont &font)
{
    setFont(font);
    painter = std::make_unique<GlyphPainter>(font);
}

void GlyphGridView::setCellSize(int size)
{
    cell = size;
    horizontalHeader()->setDefaultSectionSize(size);
    verticalHeader()->setDefaultSectionSize(size);
}

void GlyphGridView::shape(int rows, int columns)
{
    const QSignalBlocker block(this);
    // Rows and columns take the default section size: every cell a square.
    clearContents();
    if (columnCount() != columns)
        setColumnCount(columns);
    setRowCount(rows);
}

QString GlyphGridView::cellText(int column, int row) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

void GlyphGridView::setCellText(int column, int row, const QString &text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    QTableWidgetItem *it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled);
        setItem(row, column, it);
    }
    it->setText(text);
}

bool GlyphGridView::tryMove(int column, int row)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return false;
    if (selectCell && !selectCell(column, row))
        return false;
    const bool changed = column != currentColumn() || row != currentRow();
    setCurrentCell(row, column, QItemSelectionModel::NoUpdate);
    viewport()->update();
    if (changed && clicked)
        clicked();
    return true;
}

void GlyphGridView::setRowPos(int row)
{
    if (row != rowPos() || currentRow() < 0)
        tryMove(col(), row);
}

void GlyphGridView::setColPos(int column)
{
    if (column != col() || currentColumn() < 0)
        tryMove(column, rowPos());
}

void GlyphGridView::forceCurrent(int column, int row)
{
    setCurrentCell(row, column, QItemSelectionModel::NoUpdate);
    viewport()->update();
}

void GlyphGridView::repaintNow()
{
    viewport()->repaint();
}

void GlyphGridView::mousePressEvent(QMouseEvent *e)
{
    setFocus(Qt::MouseFocusReason);
    dragArmed = false;
    if (e->button() != Qt::LeftButton)
        return;
    // The press moves the current cell unless the owner refuses the cell;
    // either way the owner hears of the click.
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid()) {
        if (!selectCell || selectCell(idx.column(), idx.row()))
            setCurrentCell(idx.row(), idx.column(), QItemSelectionModel::NoUpdate);
        viewport()->update();
        if (clicked)
            clicked();
    }
    // A drag carries the current glyph, once the pointer has moved far enough.
    if (!cellText(col(), rowPos()).isEmpty()) {
        dragArmed = true;
        pressPos = e->position().toPoint();
    }
}

void GlyphGridView::mouseMoveEvent(QMouseEvent *e)
{
    if (dragArmed && (e->buttons() & Qt::LeftButton)
        && (e->position().toPoint() - pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        dragArmed = false;
        startDrag();
    }
}

void GlyphGridView::mouseReleaseEvent(QMouseEvent *) { dragArmed = false; }

void GlyphGridView::mouseDoubleClickEvent(QMouseEvent *e)
{
    // The second press of a double-click starts no drag.
    dragArmed = false;
    if (e->button() == Qt::LeftButton && doubleClicked)
        doubleClicked();
}

void GlyphGridView::startDrag()
{
    const QString text = cellText(col(), rowPos());
    if (text.isEmpty())
        return;
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setText(text);
    mime->setData(QString::fromLatin1(kMimeSource), source.toUtf8());
    drag->setMimeData(mime);
    const Qt::DropAction a = drag->exec(Qt::CopyAction);
    QString target;
    if (a != Qt::IgnoreAction)
        target = QString::fromUtf8(mime->data(QString::fromLatin1(kMimeTarget)));
    if (dragEnded)
        dragEnded(target);
}

void GlyphGridView::keyPressEvent(QKeyEvent *e)
{
    if (keyDown)
        keyDown(e);
    // The table's own copy (Ctrl+C, Ctrl+Insert) would put the current cell
    // on the clipboard after the owner's copy, or after its warning that
    // nothing was copied.
    if (e->matches(QKeySequence::Copy)) {
        e->accept();
        return;
    }
    QTableWidget::keyPressEvent(e);
}

QModelIndex GlyphGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex target = QTableWidget::moveCursor(action, modifiers);
    const QModelIndex cur = currentIndex();
    if (!target.isValid() || target == cur)
        return cur;
    if (selectCell && !selectCell(target.column(), target.row())) {
        viewport()->update();
        return cur;
    }
    if (clicked)
        QMetaObject::invokeMethod(this, [this] { if (clicked) clicked(); }, Qt::QueuedConnection);
    return target;
}

QString GlyphGridView::dragSource(const QMimeData *mime)
{
    return QString::fromUtf8(mime->data(QString::fromLatin1(kMimeSource)));
}

bool GlyphGridView::acceptFrom(QDropEvent *e, const std::function<bool(const QString &)> &accept)
{
    const QString from = dragSource(e->mimeData());
    if (from.isEmpty() || !accept || !accept(from)) {
        e->ignore();
        return false;
    }
    e->acceptProposedAction();
    return true;
}

void GlyphGridView::dragEnterEvent(QDragEnterEvent *e) { acceptFrom(e, acceptDrop); }

void GlyphGridView::dragMoveEvent(QDragMoveEvent *e) { acceptFrom(e, acceptDrop); }

void GlyphGridView::dropEvent(QDropEvent *e)
{
    // Tell the source where its drag ended.
    const_cast<QMimeData *>(e->mimeData())->setData(QString::fromLatin1(kMimeTarget), source.toUtf8());
    if (acceptFrom(e, acceptDrop) && dropped)
        dropped(dragSource(e->mimeData()), e->mimeData()->text());
}
