/*
 * Shows a GlyphModel as a grid of square cells driven by mouse, keys, wheel and drags. The current
 * index marks the chosen glyph: user moves go through pick, which ends a select-all, reports the
 * cell and says whether it holds a glyph. setCurrentCellUnchecked skips that check for resets,
 * zooming and select-all. setGlyphModel has to be called before input arrives, since the handlers
 * look up entries in the model, and zooming does nothing until setZoomRule has been called.
 */
#include "glyphgridview.h"

#include "labelstyle.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QProxyStyle>
#include <QStyledItemDelegate>

// Paints one cell from the model's roles with the grid's fonts, palette and painter. The order
// matters: ground first, then the glyph, then the code and the category label on top of it.
class GlyphCellDelegate : public QStyledItemDelegate {
public:
    explicit GlyphCellDelegate(GlyphGridView *grid) : QStyledItemDelegate(grid), g(grid) {}
    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &idx) const override
    {
        const QString text = idx.data(GlyphModel::GlyphRole).toString();
        // A current cell that is not selectable stays unmarked.
        const bool current = idx == g->currentIndex() && idx.data(GlyphModel::SelectableRole).toBool();
        const bool hi = idx.data(GlyphModel::HighlightRole).toBool() || current;
        const QPalette &pal = g->palette();
        // The highlight comes from the active colour group, so it looks the same when the window
        // loses focus.
        p->fillRect(opt.rect, hi ? pal.color(QPalette::Active, QPalette::Highlight) : pal.color(QPalette::Base));
        const QColor fg = hi ? pal.color(QPalette::Active, QPalette::HighlightedText) : pal.color(QPalette::Text);
        // There is no painter until setGlyphFont has been called.
        if (g->painter && !text.isEmpty())
            g->painter->draw(*p, opt.rect, text, fg);
        // The small code sits at the top (the bottom is the category
        // label's), on a ground of its own: the glyph fills the cell.
        if (const QVariant code = idx.data(GlyphModel::CodeLabelRole); code.isValid()) {
            // The painter is shared with the cells painted next, so font, pen, brush and render
            // hint are put back afterwards.
            p->save();
            p->setFont(g->labelFont);
            const QFontMetrics fm(g->labelFont);
            // Cuts at the left, so the end of the code stays readable. The 4 pixels kept free here
            // are added to the ground's width below, which therefore never exceeds the cell.
            const QString shown = fm.elidedText(code.toString(), Qt::ElideLeft, opt.rect.width() - 4);
            const int w = fm.horizontalAdvance(shown) + 4, h = fm.height();
            const QRect r(opt.rect.left() + (opt.rect.width() - w) / 2, opt.rect.top() + 1, w, h);
            p->setPen(Qt::NoPen);
            p->setBrush(hi ? pal.color(QPalette::Active, QPalette::Highlight) : pal.color(QPalette::Base));
            p->setRenderHint(QPainter::Antialiasing);
            p->drawRoundedRect(r, 3, 3);
            p->setPen(hi ? fg : pal.color(QPalette::Text));
            p->drawText(r, Qt::AlignCenter | Qt::TextSingleLine, shown);
            p->restore();
        }
        if (const QVariant label = idx.data(GlyphModel::LabelRole); label.isValid()) {
            p->save();
            p->setFont(g->labelFont);
            p->setPen(glyphLabelColor(pal, hi));
            p->drawText(opt.rect, Qt::AlignBottom | Qt::AlignHCenter | Qt::TextSingleLine, label.toString());
            p->restore();
        }
    }

private:
    GlyphGridView *g;
};

namespace {
// Grid lines that stay visible on any palette: the style's own colour is
// barely apart from the base of a dark one.
class GridLineStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *opt, const QWidget *w, QStyleHintReturn *ret) const override
    {
        // The style hint passes the colour as an int. Without a widget there is no palette to go
        // by, and the base style answers.
        if (hint == SH_Table_GridLineColor && w)
            return int(GridLineColor(w->palette()).rgba());
        return QProxyStyle::styleHint(hint, opt, w, ret);
    }
};
}

QColor GridLineColor(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base), text = palette.color(QPalette::Text);
    // A third of the way from the cell's colour to the text's.
    auto mix = [&](double t) {
        return QColor::fromRgbF(base.redF() + (text.redF() - base.redF()) * t,
                                base.greenF() + (text.greenF() - base.greenF()) * t,
                                base.blueF() + (text.blueF() - base.blueF()) * t);
    };
    // Moves towards the text colour in steps of 0.05 and takes the first mix whose contrastRatio
    // to the base reaches 1.8; if none does, the text colour itself is the line.
    for (double t = 0.33; t < 1.0; t += 0.05)
        if (contrastRatio(mix(t), base) >= 1.8)
            return mix(t);
    return text;
}

GlyphGridView::GlyphGridView(DropSite ownSite, QWidget *parent) : QTableView(parent), site(ownSite)
{
    auto *lines = new GridLineStyle;
    // setStyle does not take ownership, so the view is made the parent and deletes the style with
    // itself.
    lines->setParent(this);
    setStyle(lines);
    setItemDelegate(new GlyphCellDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // square cells, whatever the glyph font's height
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setEditTriggers(NoEditTriggers);
    // Nothing is ever selected in Qt's sense; the current index and the model's own all-selected
    // flag stand in for it.
    setSelectionMode(NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab reaches the grid; inside it the arrows move.
    setFocusPolicy(Qt::StrongFocus);
    setTabKeyNavigation(false);
    setAcceptDrops(true);
    // The view starts no drags of its own; startDrag below does that from the mouse handlers.
    setDragDropMode(DropOnly);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    labelFont = glyphLabelFont();
}

GlyphGridView::~GlyphGridView() = default;

void GlyphGridView::setGlyphModel(GlyphModel *model)
{
    glyphs = model;
    // The selection model that setCurrentCellUnchecked uses exists only once a model is set.
    setModel(model);
    // A new list starts at its first cell, as a grid whose cells were refilled.
    connect(model, &QAbstractItemModel::modelReset, this,
            [this] { setCurrentCellUnchecked(0, 0); });
    // The connection above serves later resets; this call covers the list the model already holds.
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

void GlyphGridView::setZoomRule(const ZoomRule &rule, const QString &glyphFamily)
{
    zoomRule = rule;
    zoomFamily = glyphFamily;
    setZoomedCell(rule.defaultCell);
}

void GlyphGridView::setZoomedCell(int cell)
{
    if (!zoomRule)
        return;
    // Bounded before the comparison, so a request beyond the limit changes nothing once the limit
    // is reached.
    cell = boundedCell(*zoomRule, cell);
    if (cell == zoomCell)
        return;
    zoomCell = cell;
    // Both are read before the layout rule changes: afterwards the current cell may stand for
    // another entry.
    const auto entry = glyphs ? currentEntry() : std::nullopt;
    const bool all = glyphs && glyphs->allSelected();
    setGlyphFont(FontWithCellHeight(zoomFamily, fontCellAt(*zoomRule, cell)));
    setCellSize(cell);
    if (!glyphs)
        return;
    // The lambda holds a copy of the rule, so it does not depend on this view's member later.
    const ZoomRule rule = *zoomRule;
    glyphs->setLayoutRule([rule, cell](int listColumns) { return columnsAt(rule, cell, listColumns); });
    // The same glyph stays current, in its new cell.
    if (entry) {
        const QModelIndex at = glyphs->cellOf(*entry);
        setCurrentCellUnchecked(at.column(), at.row());
        scrollTo(at);
    }
    if (all) {
        // Restored last and without pick, which would clear the flag again.
        glyphs->setAllSelected(true);
        setCurrentCellUnchecked(model()->columnCount() - 1, model()->rowCount() - 1);
    }
    viewport()->update();
}

void GlyphGridView::zoomBy(int steps)
{
    if (!zoomRule || steps == 0)
        return;
    // setZoomedCell emits nothing itself, so a size set from outside is not reported back. The
    // signal is sent from here, and only if the size really changed.
    const int before = zoomCell;
    setZoomedCell(::zoomedCell(*zoomRule, zoomCell, steps));
    if (zoomCell != before)
        emit zoomed(zoomCell);
}

void GlyphGridView::wheelEvent(QWheelEvent *e)
{
    if (zoomRule && (e->modifiers() & Qt::ControlModifier)) {
        zoomBy(wheel.steps(e->angleDelta().y()));
        // Accepted even when no full step came of it, so that Ctrl with the wheel never scrolls
        // the table.
        e->accept();
        return;
    }
    QTableView::wheelEvent(e);
}

void GlyphGridView::contextMenuEvent(QContextMenuEvent *e)
{
    if (e->reason() == QContextMenuEvent::Mouse) {
        // The menu acts on the glyph clicked: it becomes current first.
        const QModelIndex idx = indexAt(viewport()->mapFrom(this, e->pos()));
        if (!idx.isValid() || !glyphs->entryAt(idx))
            return;
        // A click on the cell that is already current skips tryMove, whose pick would end a
        // select-all; the menu can then act on the whole list.
        if (idx != currentIndex())
            tryMove(idx);
        emit menuRequested(e->globalPos());
        return;
    }
    if (!currentEntry())
        return;
    // Opened from the keyboard, the menu appears at the centre of the current cell, or at the
    // viewport's corner when that cell has no visible rectangle.
    const QRect cell = visualRect(currentCell());
    emit menuRequested(viewport()->mapToGlobal(cell.isValid() ? cell.center() : QPoint(0, 0)));
}

QModelIndex GlyphGridView::currentCell() const
{
    // Without a current index the first cell counts as current.
    const QModelIndex cur = currentIndex();
    return cur.isValid() ? cur : model()->index(0, 0);
}

std::optional<int> GlyphGridView::currentEntry() const { return glyphs->entryAt(currentCell()); }

bool GlyphGridView::pick(const QModelIndex &cell)
{
    // Does not move the current cell. The signal goes out for an empty cell too; the result tells
    // the caller whether moving there is allowed.
    glyphs->setAllSelected(false);
    emit cellPicked(cell);
    return glyphs->entryAt(cell).has_value();
}

bool GlyphGridView::tryMove(const QModelIndex &cell)
{
    if (!cell.isValid() || !pick(cell))
        return false;
    // Compared before the move, since the two are equal afterwards. A cell that was already
    // current still returns true but sends no cellClicked.
    const bool changed = cell != currentIndex();
    setCurrentCellUnchecked(cell.column(), cell.row());
    if (changed)
        emit cellClicked();
    return true;
}

void GlyphGridView::moveTo(int entry) { tryMove(glyphs->cellOf(entry)); }

void GlyphGridView::setCurrentCellUnchecked(int column, int row)
{
    // Only the current index moves, and the whole viewport is repainted because the delegate draws
    // the mark from it.
    selectionModel()->setCurrentIndex(model()->index(row, column), QItemSelectionModel::NoUpdate);
    viewport()->update();
}

void GlyphGridView::selectAllGlyphs()
{
    // Goes first because it runs through pick, which clears the flag set on the next line. The
    // mark then moves to the last cell unchecked, as that cell may hold no glyph.
    moveTo(0);
    glyphs->setAllSelected(true);
    setCurrentCellUnchecked(model()->columnCount() - 1, model()->rowCount() - 1);
    emit allSelected();
}

void GlyphGridView::mousePressEvent(QMouseEvent *e)
{
    setFocus(Qt::MouseFocusReason);
    dragArmed = false;
    if (e->button() == Qt::MiddleButton) {
        const QModelIndex idx = indexAt(e->position().toPoint());
        if (idx.isValid() && glyphs->entryAt(idx)) {
            tryMove(idx);
            emit glyphMiddleClicked();
        }
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    // The press moves the current cell unless the cell holds no glyph; either
    // way the click is reported.
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid()) {
        // The move comes before cellClicked, so that receivers already find the new current cell.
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
        // Disarmed before the drag starts, because exec does not return until the drag is over and
        // the release may never arrive here.
        dragArmed = false;
        startDrag();
    }
}

void GlyphGridView::mouseReleaseEvent(QMouseEvent *) { dragArmed = false; }

void GlyphGridView::mouseDoubleClickEvent(QMouseEvent *e)
{
    // The second press of a double-click starts no drag.
    dragArmed = false;
    // The first press has already made the clicked cell current if it holds a glyph.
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
    // The drag owns the data from here on; mime is only kept for reading the answer.
    drag->setMimeData(mime);
    const Qt::DropAction a = drag->exec(Qt::CopyAction);
    // The receiving widget has left its site in this same data. It may do so even for a drop it
    // refuses, so the tag counts only if an action was carried out; a drop outside the program's
    // own sites gives None.
    emit dragEnded(a != Qt::IgnoreAction ? GlyphDrag::target(mime) : DropSite::None);
}

void GlyphGridView::keyPressEvent(QKeyEvent *e)
{
    // Shift+F10 opens the menu as the menu key does.
    if (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier) {
        // The keyboard reason leads contextMenuEvent to place the menu by the current cell, so the
        // position given here is not used.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        contextMenuEvent(&menu);
        return;
    }
    // Handled before the table sees the keys, and only when a zoom rule is set.
    if (zoomRule && (e->modifiers() & Qt::ControlModifier)) {
        switch (e->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal: // the plus of a keyboard without Shift
            zoomBy(1);
            return;
        case Qt::Key_Minus:
            zoomBy(-1);
            return;
        case Qt::Key_0:
            // Ctrl+0 reports a change only if the size was not the default already.
            if (zoomCell != zoomRule->defaultCell) {
                setZoomedCell(zoomRule->defaultCell);
                emit zoomed(zoomCell);
            }
            return;
        default:
            break;
        }
    }
    // These cases break instead of returning, so the key goes on to the copy check and the table
    // below.
    switch (e->key()) {
    case Qt::Key_Escape:
        emit dismissed();
        break;
    // While all are selected C alone is enough; a single glyph needs Ctrl with it.
    case Qt::Key_C:
        // The keys held with this key: Shift asks for references.
        if (glyphs->allSelected() || (currentEntry() && (e->modifiers() & Qt::ControlModifier)))
            emit copyRequested(e->modifiers());
        break;
    case Qt::Key_A:
        // Works with or without Ctrl; a list of one glyph has nothing more to select.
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
    // The table works out where the key leads, and this method only decides whether to go there.
    // Returning the current index refuses the move.
    const QModelIndex target = QTableView::moveCursor(action, modifiers);
    const QModelIndex cur = currentIndex();
    if (!target.isValid() || target == cur)
        return cur;
    // A refused cell has still been reported and has ended a select-all, hence the repaint.
    if (!pick(target)) {
        viewport()->update();
        return cur;
    }
    // Queued, because the view moves the current index only after this method returns; a direct
    // signal would show receivers the old cell.
    QMetaObject::invokeMethod(this, &GlyphGridView::cellClicked, Qt::QueuedConnection);
    return target;
}

// Entering and moving are both checked against dropSources, so the answer stays the same while the
// drag is over the grid.
void GlyphGridView::dragEnterEvent(QDragEnterEvent *e) { GlyphDrag::accept(e, dropSources); }

void GlyphGridView::dragMoveEvent(QDragMoveEvent *e) { GlyphDrag::accept(e, dropSources); }

void GlyphGridView::dropEvent(QDropEvent *e)
{
    // Written before anyone reacts to the drop, so the source finds the site as soon as its exec
    // returns.
    GlyphDrag::markTarget(e->mimeData(), site);
    if (GlyphDrag::accept(e, dropSources))
        emit glyphDropped(e->mimeData()->text());
}
