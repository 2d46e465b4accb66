#include "glyphgridview.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

class GlyphCellDelegate : public QStyledItemDelegate {
public:
    explicit GlyphCellDelegate(GlyphGridView *grid) : QStyledItemDelegate(grid), g(grid) {}
    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &idx) const override
    {
        const QString text = idx.data(GlyphModel::GlyphRole).toString();
        const bool current = idx == g->currentIndex() && idx.data(GlyphModel::SelectableRole).toBool();
        const bool hi = idx.data(GlyphModel::HighlightRole).toBool() || current;
        const QPalette &pal = g->palette();
        p->fillRect(opt.rect, hi ? pal.color(QPalette::Active, QPalette::Highlight) : pal.color(QPalette::Base));
        const QColor fg = hi ? pal.color(QPalette::Active, QPalette::HighlightedText) : pal.color(QPalette::Text);
        if (g->painter && !text.isEmpty())
            g->painter->draw(*p, opt.rect, text, fg);
        if (const QVariant label = idx.data(GlyphModel::LabelRole); label.isValid()) {
            p->save();
            p->setFont(g->labelFont);
            p->setPen(QColor(0, 0, 255));
            p->drawText(opt.rect, Qt::AlignBottom | Qt::AlignHCenter | Qt::TextSingleLine, label.toString());
            p->restore();
        }
    }

private:
    GlyphGridView *g;
};

GlyphGridView::GlyphGridView(DropSite ownSite, QWidget *parent) : QTableView(parent), site(ownSite)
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

void GlyphGridView::setGlyphModel(GlyphModel *model)
{
    glyphs = model;
    setModel(model);
    // A new list starts at its first cell, as a grid whose cells were refilled.
    connect(model, &QAbstractItemModel::modelReset, this,
            [this] { setCurrentCellUnchecked(0, 0); });
    setCurrentCellUnchecked(0, 0);
}

void GlyphGridView::setGlyphFont(const QFont &font)
{
    setFont(font);
    painter = std::make_unique<GlyphPainter>(font);
}

void GlyphGridView::setCellSize(int size)
{
    horizontalHeader()->setDefaultSectionSize(size);
    verticalHeader()->setDefaultSectionSize(size);
}

QModelIndex GlyphGridView::currentCell() const
{
    const QModelIndex cur = currentIndex();
    return cur.isValid() ? cur : model()->index(0, 0);
}

std::optional<int> GlyphGridView::currentEntry() const { return glyphs->entryAt(currentCell()); }

bool GlyphGridView::pick(const QModelIndex &cell)
{
    glyphs->setAllSelected(false);
    emit cellPicked(cell);
    return glyphs->entryAt(cell).has_value();
}

bool GlyphGridView::tryMove(const QModelIndex &cell)
{
    if (!cell.isValid() || !pick(cell))
        return false;
    const bool changed = cell != currentIndex();
    setCurrentCellUnchecked(cell.column(), cell.row());
    if (changed)
        emit cellClicked();
    return true;
}

void GlyphGridView::moveTo(int entry) { tryMove(glyphs->cellOf(entry)); }

void GlyphGridView::setCurrentCellUnchecked(int column, int row)
{
    selectionModel()->setCurrentIndex(model()->index(row, column), QItemSelectionModel::NoUpdate);
    viewport()->update();
}

void GlyphGridView::selectAllGlyphs()
{
    moveTo(0);
    glyphs->setAllSelected(true);
    setCurrentCellUnchecked(model()->columnCount() - 1, model()->rowCount() - 1);
    emit allSelected();
}

void GlyphGridView::mousePressEvent(QMouseEvent *e)
{
    setFocus(Qt::MouseFocusReason);
    dragArmed = false;
    if (e->button() != Qt::LeftButton)
        return;
    // The press moves the current cell unless the cell holds no glyph; either
    // way the click is reported.
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid()) {
        if (pick(idx))
            setCurrentCellUnchecked(idx.column(), idx.row());
        viewport()->update();
        emit cellClicked();
    }
    // A drag carries the current glyph, once the pointer has moved far enough.
    if (currentEntry()) {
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
    if (e->button() == Qt::LeftButton)
        emit glyphDoubleClicked();
}

void GlyphGridView::startDrag()
{
    const auto k = currentEntry();
    if (!k)
        return;
    auto *drag = new QDrag(this);
    QMimeData *mime = GlyphDrag::data(glyphs->entries()[size_t(*k)].glyph, site);
    drag->setMimeData(mime);
    const Qt::DropAction a = drag->exec(Qt::CopyAction);
    emit dragEnded(a != Qt::IgnoreAction ? GlyphDrag::target(mime) : DropSite::None);
}

void GlyphGridView::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        emit dismissed();
        break;
    case Qt::Key_C:
        // The keys held with this key: Shift asks for references.
        if (glyphs->allSelected() || (currentEntry() && (e->modifiers() & Qt::ControlModifier)))
            emit copyRequested(e->modifiers());
        break;
    case Qt::Key_A:
        if (glyphs->count() > 1)
            selectAllGlyphs();
        break;
    default:
        break;
    }
    // The table's own copy (Ctrl+C, Ctrl+Insert) would put the current cell
    // on the clipboard after ours, or after the warning that nothing was
    // copied.
    if (e->matches(QKeySequence::Copy)) {
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

QModelIndex GlyphGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex target = QTableView::moveCursor(action, modifiers);
    const QModelIndex cur = currentIndex();
    if (!target.isValid() || target == cur)
        return cur;
    if (!pick(target)) {
        viewport()->update();
        return cur;
    }
    QMetaObject::invokeMethod(this, &GlyphGridView::cellClicked, Qt::QueuedConnection);
    return target;
}

void GlyphGridView::dragEnterEvent(QDragEnterEvent *e) { GlyphDrag::accept(e, dropSources); }

void GlyphGridView::dragMoveEvent(QDragMoveEvent *e) { GlyphDrag::accept(e, dropSources); }

void GlyphGridView::dropEvent(QDropEvent *e)
{
    GlyphDrag::markTarget(e->mimeData(), site);
    if (GlyphDrag::accept(e, dropSources))
        emit glyphDropped(e->mimeData()->text());
}
