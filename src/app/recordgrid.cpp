/*
 * Shows a record list as a one-column table and keeps the view's current row and the list's
 * current record in step. A move made in the view passes through currentRowChanged to the list; a
 * move of the list comes back through follow, where the flag following stops it from being sent
 * out again. The model keeps no rows of its own and reads the list on each call, so replaced rows
 * only need a reset. Cells are painted by a delegate, and mouse and keyboard menu requests both
 * end in menuRequested.
 */
#include "recordgrid.h"

#include "accessibletext.h"
#include "glyphpainter.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

namespace {
// The record grid draws its glyphs through the variation-aware painter.
class RecordGlyphDelegate : public QStyledItemDelegate {
public:
    RecordGlyphDelegate(const QFont &font, QObject *parent) : QStyledItemDelegate(parent), painter(font) {}
    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &idx) const override
    {
        // The colours come from the Active group whatever the focus, so the selected row looks the
        // same when another widget has the keyboard.
        const bool sel = opt.state & QStyle::State_Selected;
        const QPalette &pal = opt.palette;
        // The base class's paint is not called, so the background has to be filled here before the
        // glyph is drawn.
        p->fillRect(opt.rect, sel ? pal.color(QPalette::Active, QPalette::Highlight) : pal.color(QPalette::Base));
        painter.draw(*p, opt.rect, idx.data().toString(),
                     sel ? pal.color(QPalette::Active, QPalette::HighlightedText) : pal.color(QPalette::Text));
    }

private:
    GlyphPainter painter;
};
}

RecordListModel::RecordListModel(const RecordList &list, QObject *parent) : QAbstractTableModel(parent), records(list) {}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children. A closed list counts as
    // empty without being asked for its count.
    return parent.isValid() || !records.isOpen() ? 0 : records.count();
}

int RecordListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 1; }

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && index.isValid() && index.row() < records.count())
        return records.font(index.row());
    if (role == Qt::AccessibleTextRole && index.isValid() && index.row() < records.count()) {
        // Gives screen readers a name built from the record's facts, since the glyph alone may
        // tell them nothing.
        const RecordList::Row row = records.row(index.row());
        return glyphAccessibleName(recordFacts(row.font, row.mjcode));
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

QVariant RecordListModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role == Qt::DisplayRole && o == Qt::Horizontal)
        return QStringLiteral("MJ 文字図形");
    // The mark is worked out whenever the header paints, so a move of the list needs only a
    // repaint of the header, which follow asks for.
    if (role == Qt::DisplayRole && o == Qt::Vertical)
        return section == records.current() ? QStringLiteral("▶") : QString();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

void RecordListModel::reset()
{
    // Nothing stands between the two calls because the rows live in the list; the pair makes the
    // views drop their indexes and ask for counts and data again.
    beginResetModel();
    endResetModel();
}

RecordGrid::RecordGrid(RecordList &list, const QFont &headerFont, QWidget *parent)
    : QTableView(parent), records(list), recordModel(list)
{
    QFont recordFont(QStringLiteral("IPAmj明朝"));
    recordFont.setPointSize(32);
    setFont(recordFont);
    // The view does not take ownership of a delegate, so the grid is passed as its parent to have
    // it deleted.
    setItemDelegate(new RecordGlyphDelegate(recordFont, this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus); // Tab reaches the list
    setTabKeyNavigation(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalHeader()->setFont(headerFont);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(recordFont).height() + 4);
    verticalHeader()->setFont(headerFont);
    verticalHeader()->setFixedWidth(14);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Must precede the column width and the selectionModel() connection below: setModel creates
    // both the column and a new selection model.
    setModel(&recordModel);
    setColumnWidth(0, 75);

    connect(&records, &RecordList::rowsReplaced, this, [this] { recordModel.reset(); });
    connect(&records, &RecordList::moved, this, &RecordGrid::follow);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &now) {
        // An invalid index means no current row and must not reach the list as row -1.
        if (now.isValid() && !following)
            records.setCurrent(now.row());
        verticalHeader()->viewport()->update();
    });
}

void RecordGrid::follow(int row)
{
    const QModelIndex idx = recordModel.index(row, 0);
    // When the list reports a move that began in this view, the index is already current and only
    // the scrolling and the mark remain to be done.
    if (currentIndex() != idx) {
        // The view must hear of the change, or the row left stays painted as
        // selected; only the list need not be told what it already knows.
        const QScopedValueRollback quiet(following, true);
        setCurrentIndex(idx);
        selectionModel()->select(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    scrollTo(idx);
    verticalHeader()->viewport()->update();
}

void RecordGrid::contextMenuEvent(QContextMenuEvent *e)
{
    QModelIndex idx = currentIndex();
    if (e->reason() == QContextMenuEvent::Mouse) {
        // The menu acts on the record clicked: it becomes current first.
        idx = indexAt(viewport()->mapFrom(this, e->pos()));
        if (!idx.isValid())
            return;
        // Changing the index runs the currentRowChanged handler at once, so the list has moved
        // before the menu is requested.
        if (idx != currentIndex())
            setCurrentIndex(idx);
        emit menuRequested(e->globalPos());
        return;
    }
    // From the keyboard there is no click to go by, so the menu opens at the centre of the current
    // cell; without a current cell none opens.
    if (idx.isValid())
        emit menuRequested(viewport()->mapToGlobal(visualRect(idx).center()));
}

void RecordGrid::keyPressEvent(QKeyEvent *e)
{
    // Shift+F10 opens the menu as the menu key does.
    if (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier) {
        // Only the reason matters here: the keyboard branch of contextMenuEvent reads neither
        // position.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        contextMenuEvent(&menu);
        return;
    }
    QTableView::keyPressEvent(e);
}
