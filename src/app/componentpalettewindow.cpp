/*
 * Shows a palette of character components in a tool window, where the picked ones narrow down the
 * characters that hold them. The table lays out the cells, paints them and reads keys and clicks,
 * but changes no picks itself: it emits signals, and the window passes them to the palette logic,
 * rebuilds the row of picks and emits picksChanged. A listener can hand the resulting number back
 * through showFound(). After the logic is loaded the table's rebuild() must run, because painting
 * and hit tests use the rectangles stored there.
 */
#include "componentpalettewindow.h"

#include "codepoint.h"
#include "labelstyle.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRawFont>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <optional>

namespace {
// The glyph font first; components IPAmj has no glyph for (strokes, some
// radical forms) in the Mincho face of the CJK fonts.
const QStringList kGlyphFamilies{QStringLiteral("IPAmj明朝"), QStringLiteral("Noto Serif CJK JP")};

QFont glyphFontOf(int px)
{
    QFont f;
    f.setFamilies(kGlyphFamilies);
    f.setPixelSize(px);
    return f;
}

// Components that neither face can draw would show as empty boxes.
bool drawable(char32_t c)
{
    // Built once, on the first call. Asking for a family that is not installed gives a substitute
    // font, so the name is compared to keep a substitute's glyphs from counting. If neither family
    // is found, the list is empty and no component is drawable.
    static const std::vector<QRawFont> faces = [] {
        std::vector<QRawFont> out;
        for (const QString &family : kGlyphFamilies) {
            QFont f(family);
            f.setPixelSize(24);
            const QRawFont raw = QRawFont::fromFont(f);
            if (raw.isValid() && raw.familyName() == family)
                out.push_back(raw);
        }
        return out;
    }();
    return std::any_of(faces.begin(), faces.end(), [c](const QRawFont &f) { return f.supportsCharacter(uint(c)); });
}

QString text(char32_t c) { return CodePointToText(c); }

// The side form shown in a cell's corner (氵 for 水, 月 for 肉): an ideograph
// among its forms; radical characters look like the full form.
std::optional<char32_t> sideForm(const ComponentPalette::Component &c)
{
    // The radical blocks lie below U+3400, where the first ideograph extension begins: ⺡ (U+2EA1)
    // is passed over, 氵 (U+6C35) is taken. The first match wins.
    for (char32_t f : c.forms)
        if (f >= 0x3400)
            return f;
    return std::nullopt;
}
}

ComponentTable::ComponentTable(const ComponentPalette &palette, QWidget *parent)
    : QWidget(parent), logic(palette), glyphFont(glyphFontOf(24)), formFont(glyphFontOf(11)), headingFont(uiFont(12))
{
    setObjectName(QStringLiteral("componentTable"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("部品"));
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
    p.setHeightForWidth(true);
    setSizePolicy(p);
}

// Fills the grid row by row; a heading takes one slot like a cell, and groups follow each other
// without a line break. With 4 columns and groups of 2 and 3, the headings take slots 0 and 3, the
// cells 1, 2 and 4 to 6; slot 4 is column 0 of row 1. It writes through its arguments alone, so
// heightForWidth() can try a width without touching the stored rectangles.
void ComponentTable::layOut(int width, std::vector<QRect> *cellsOut, std::vector<QRect> *headingsOut) const
{
    // At least one column, as a width below kCell would otherwise lead to a division by zero.
    const int columns = std::max(1, width / kCell);
    int slot = 0;
    auto next = [&] {
        const QRect r((slot % columns) * kCell, (slot / columns) * kCell, kCell, kCell);
        ++slot;
        return r;
    };
    cellsOut->assign(logic.components().size(), QRect());
    headingsOut->clear();
    for (const ComponentPalette::StrokeGroup &g : logic.groups()) {
        headingsOut->push_back(next());
        for (int i = g.first; i < g.first + g.count; ++i)
            (*cellsOut)[size_t(i)] = next();
    }
}

int ComponentTable::heightForWidth(int width) const
{
    std::vector<QRect> c, h;
    layOut(width, &c, &h);
    int bottom = 0;
    // QRect::bottom() is the last row of pixels inside, one less than top plus height, hence the 1
    // added. Without cells the height is 0.
    for (const QRect &r : c)
        bottom = std::max(bottom, r.bottom() + 1);
    return bottom;
}

QSize ComponentTable::sizeHint() const { return QSize(12 * kCell, heightForWidth(12 * kCell)); }

void ComponentTable::rebuild()
{
    layOut(width(), &cells, &headings);
    setMinimumHeight(heightForWidth(width()));
    // Clamped after layOut(), which sets the new number of cells. An empty table leaves it at 0,
    // for which cellRect() gives an empty rectangle.
    at = std::clamp(at, 0, std::max(0, int(cells.size()) - 1));
    updateGeometry();
    update();
}

void ComponentTable::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // A new width can change the number of columns, so the rectangles are redone; the minimum
    // height then makes the scroll area scroll instead of squeezing the table.
    layOut(width(), &cells, &headings);
    const int h = heightForWidth(width());
    if (minimumHeight() != h)
        setMinimumHeight(h);
}

QRect ComponentTable::cellRect(int index) const
{
    return index >= 0 && size_t(index) < cells.size() ? cells[size_t(index)] : QRect();
}

int ComponentTable::componentAt(QPoint p) const
{
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].contains(p))
            return int(i);
    return -1;
}

void ComponentTable::setCurrent(int index)
{
    // Values out of range are dropped here, so the key handler can pass the -1 that its last
    // becomes in an empty table. An unchanged index emits nothing.
    if (index < 0 || size_t(index) >= cells.size() || index == at)
        return;
    const QRect old = cellRect(at);
    at = index;
    update(old);
    update(cellRect(at));
    emit currentChanged(at);
}

void ComponentTable::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    const QPalette &pal = QWidget::palette();
    p.fillRect(e->rect(), pal.color(QPalette::Base));
    const auto &groups = logic.groups();
    p.setFont(headingFont);
    for (size_t g = 0; g < headings.size() && g < groups.size(); ++g) {
        const QRect r = headings[g].adjusted(2, 2, -2, -2);
        if (!r.intersects(e->rect()))
            continue;
        p.fillRect(r, pal.color(QPalette::Dark));
        p.setPen(pal.color(QPalette::BrightText));
        p.drawText(r, Qt::AlignCenter, QString::number(groups[g].strokes));
    }
    const auto &picks = logic.picks();
    const QColor dim = pal.color(QPalette::Disabled, QPalette::Text);
    for (size_t i = 0; i < cells.size(); ++i) {
        const QRect r = cells[i];
        if (!r.intersects(e->rect()))
            continue;
        const auto &c = logic.components()[i];
        const bool isPicked = std::find(picks.begin(), picks.end(), int(i)) != picks.end();
        const bool open = logic.possible(int(i));
        if (isPicked)
            p.fillRect(r.adjusted(1, 1, -1, -1), pal.color(QPalette::Highlight));
        // A pick keeps the highlight colours even where possible() is false. Other impossible
        // cells are dimmed but still emit picked when clicked; the palette logic decides whether
        // to take them.
        p.setPen(isPicked ? pal.color(QPalette::HighlightedText) : open ? pal.color(QPalette::Text) : dim);
        p.setFont(glyphFont);
        p.drawText(r, Qt::AlignCenter, text(c.part));
        if (const auto side = sideForm(c)) {
            p.setFont(formFont);
            p.drawText(r.adjusted(0, 0, -1, 0), Qt::AlignRight | Qt::AlignBottom, text(*side));
        }
        if (int(i) == at && hasFocus()) {
            p.setPen(QPen(pal.color(QPalette::Highlight), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(1, 1, -2, -2));
        }
    }
}

// Chooses among the cells strictly above or below. The vertical distance in pixels counts a
// thousandfold, so the nearest row wins and the column decides within it. When a heading sits
// straight below, the cells on its left and right are equally far, and the strict comparison keeps
// the one met first, the left one. With no row in that direction the current cell stays.
void ComponentTable::moveVertically(int direction)
{
    const QRect from = cellRect(at);
    int best = -1, bestDistance = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const QRect &r = cells[i];
        if (direction > 0 ? r.top() <= from.top() : r.top() >= from.top())
            continue;
        const int rows = std::abs(r.top() - from.top());
        const int distance = rows * 1000 + std::abs(r.left() - from.left());
        if (best < 0 || distance < bestDistance)
            best = int(i), bestDistance = distance;
    }
    if (best >= 0)
        setCurrent(best);
}

void ComponentTable::keyPressEvent(QKeyEvent *e)
{
    const int last = int(cells.size()) - 1;
    switch (e->key()) {
    case Qt::Key_Left: setCurrent(std::max(0, at - 1)); break;
    case Qt::Key_Right: setCurrent(std::min(last, at + 1)); break;
    case Qt::Key_Up: moveVertically(-1); break;
    case Qt::Key_Down: moveVertically(1); break;
    case Qt::Key_Home: setCurrent(0); break;
    case Qt::Key_End: setCurrent(last); break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: emit picked(at); break;
    case Qt::Key_Backspace: emit removeLastRequested(); break;
    case Qt::Key_Escape: emit closeRequested(); break;
    // The base class ignores other keys, so they travel on to the parent; the accept() below would
    // stop them.
    default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

void ComponentTable::mousePressEvent(QMouseEvent *e)
{
    const int i = componentAt(e->position().toPoint());
    // componentAt() gives -1 on a heading or beside the cells; such a click neither takes the
    // focus nor picks.
    if (i < 0 || e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    setFocus(Qt::MouseFocusReason);
    setCurrent(i);
    emit picked(i);
}

bool ComponentTable::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        const int i = componentAt(help->pos());
        if (i < 0) {
            QToolTip::hideText();
            return true;
        }
        const auto &c = logic.components()[size_t(i)];
        QString forms;
        for (char32_t f : c.forms)
            forms += QLatin1Char(' ') + text(f);
        // For 水 with 4 strokes and 氵 as its one form, this builds "水 U+6C34 4画（氵 も）"; the number
        // of holders follows on the next line.
        QString tip = QStringLiteral("%1 U+%2 %3画").arg(text(c.part), HexCode(c.part)).arg(c.strokes);
        if (!forms.isEmpty())
            tip += QStringLiteral("（%1 も）").arg(forms.trimmed());
        tip += QStringLiteral("\n%1 字に含まれる").arg(c.holderCount);
        if (!logic.possible(i))
            tip += QStringLiteral("\n選んだ部品と一緒には現れません");
        QToolTip::showText(help->globalPos(), tip, this, cellRect(i));
        return true;
    }
    return QWidget::event(e);
}

ComponentPaletteWindow::ComponentPaletteWindow(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("componentPalette"));
    setWindowTitle(QStringLiteral("部品"));
    setMinimumSize(kSmallestSize);
    resize(kDefaultSize);

    pickRow = new QWidget(this);
    pickRow->setObjectName(QStringLiteral("palettePicks"));
    pickLayout = new QHBoxLayout(pickRow);
    pickLayout->setContentsMargins(0, 0, 0, 0);
    pickLayout->setSpacing(2);
    foundLabel = new QLabel(this);
    foundLabel->setObjectName(QStringLiteral("paletteFound"));
    foundLabel->setFont(uiFont(12));
    clearButton = new QToolButton(this);
    clearButton->setObjectName(QStringLiteral("paletteClear"));
    clearButton->setText(QStringLiteral("クリア"));
    clearButton->setFont(uiFont(12));
    clearButton->setToolTip(QStringLiteral("選んだ部品をすべて外す"));
    // Reached by Tab but not by click, so a click leaves the keyboard focus in the table.
    clearButton->setFocusPolicy(Qt::TabFocus);
    connect(clearButton, &QToolButton::clicked, this, &ComponentPaletteWindow::clearPicks);

    table = new ComponentTable(logic, this);
    scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("paletteScroll"));
    scroll->setWidget(table);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusProxy(table);
    setFocusProxy(table);

    auto *top = new QHBoxLayout;
    top->addWidget(pickRow, 1);
    top->addWidget(foundLabel);
    top->addWidget(clearButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(scroll, 1);

    connect(table, &ComponentTable::picked, this, [this](int i) { pick(i); });
    connect(table, &ComponentTable::removeLastRequested, this, &ComponentPaletteWindow::removeLast);
    connect(table, &ComponentTable::closeRequested, this, &QWidget::hide);
    // Keeps the cell reached by keyboard in view, with a margin of one cell above and below its
    // centre.
    connect(table, &ComponentTable::currentChanged, this,
            [this](int i) { scroll->ensureVisible(table->cellRect(i).center().x(), table->cellRect(i).center().y(), 0, ComponentTable::kCell); });
    // Comes last, since it uses the pick row, the label, the button and the table.
    showPicks();
}

void ComponentPaletteWindow::load(Database &db)
{
    // Tried once: a file whose tables cannot be read says so once, not at
    // every opening, and its palette stays empty.
    isLoaded = true;
    logic.load(db, drawable);
    table->rebuild();
    showPicks();
}

bool ComponentPaletteWindow::pick(int index)
{
    if (!logic.pick(index))
        return false;
    showPicks();
    emit picksChanged();
    return true;
}

void ComponentPaletteWindow::removePick(int at)
{
    // Also covers removeLast() when there are no picks, which passes -1.
    if (at < 0 || size_t(at) >= logic.picks().size())
        return;
    logic.removePick(at);
    // Done before the signal: showPicks() clears the count when no pick is left, so a listener
    // that calls showFound() has the last word.
    showPicks();
    emit picksChanged();
}

void ComponentPaletteWindow::removeLast() { removePick(int(logic.picks().size()) - 1); }

void ComponentPaletteWindow::clearPicks()
{
    if (logic.picks().empty())
        return;
    logic.clear();
    showPicks();
    emit picksChanged();
}

void ComponentPaletteWindow::showFound(int count)
{
    foundLabel->setText(logic.picks().empty() ? QString() : QStringLiteral("%1 字").arg(count));
}

void ComponentPaletteWindow::showPicks()
{
    while (QLayoutItem *item = pickLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto &picks = logic.picks();
    if (picks.empty()) {
        auto *hint = new QLabel(QStringLiteral("部品を選ぶと，それを含む字に絞り込みます"), pickRow);
        hint->setObjectName(QStringLiteral("paletteHint"));
        hint->setFont(uiFont(12));
        pickLayout->addWidget(hint);
    }
    for (size_t k = 0; k < picks.size(); ++k) {
        auto *b = new QToolButton(pickRow);
        b->setObjectName(QStringLiteral("palettePick"));
        b->setText(text(logic.components()[size_t(picks[k])].part) + QStringLiteral(" ×"));
        b->setFont(glyphFontOf(18));
        b->setToolTip(QStringLiteral("この部品を外す (Backspace: 最後の部品)"));
        b->setFocusPolicy(Qt::TabFocus);
        // k is the position at the time the row is built; it stays right because each change to
        // the picks rebuilds the whole row.
        connect(b, &QToolButton::clicked, this, [this, k] { removePick(int(k)); });
        pickLayout->addWidget(b);
    }
    pickLayout->addStretch(1);
    clearButton->setEnabled(!picks.empty());
    if (picks.empty())
        foundLabel->clear();
    // A pick changes both the highlight and which cells are dimmed, so the whole table is
    // repainted.
    table->update();
}

// Handles Escape while a pick button or the clear button has the focus; from the table it arrives
// as closeRequested.
void ComponentPaletteWindow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(e);
}
