/*
 * Shows the composing line as a row of square cells, edits it from keys, input methods, mouse and
 * drops, and sets it in a strip of buttons. The view owns the line, the cursor (a gap between
 * glyphs, from 0 to the line's size) and the first cell shown. An edit changes the line, then the
 * cursor where needed, and ends in edited(), which repaints and emits changed(). Copies,
 * insertion, history and closing are only signalled, and the strip passes on the view's signals
 * along with those of its buttons.
 */
#include "composestrip.h"

#include "composecommands.h"
#include "glyphdrag.h"
#include "glyphpainter.h"
#include "labelstyle.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

namespace {
const QString kGlyphFamily = QStringLiteral("IPAmj明朝");
constexpr int kMargin = 3;
const QList<DropSite> kDropSources{DropSite::GlyphGrid, DropSite::VariantGrid};
}

ComposeLineView::ComposeLineView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute a plain QWidget gets no composition events; inputMethodQuery answers
    // what the input method then asks.
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    setCursor(Qt::IBeamCursor);
    setAccessibleName(QStringLiteral("文字列"));
    setToolTip(QStringLiteral("文字列: %1 で選択中の字形を追加，Enter で前のウィンドウに貼り付け\n"
                              "←→ で移動，Alt+←→ で字を動かす，Backspace/Delete で削除，キーボードや IME で文字を入力")
                   .arg(ComposeCommandOf(ComposeCommand::AddGlyph).key.toString(QKeySequence::NativeText)));
}

// Defined here because the unique_ptr needs the complete GlyphPainter to delete it, and the header
// only declares that class.
ComposeLineView::~ComposeLineView() = default;

void ComposeLineView::setLine(const ComposeLine &line)
{
    contents = line;
    cursor = contents.size();
    keepCursorInSight();
    edited();
}

void ComposeLineView::insertAtCursor(const QString &text)
{
    // Advances by the glyphs that went in, not by the text's length: a base with its selector
    // counts once, and a full line leaves the cursor in place.
    cursor += contents.insert(cursor, text);
    keepCursorInSight();
    edited();
}

// Values out of range are clamped, so the arrow keys may pass cursor - 1 at the start. The
// contents stay the same, so changed() is not emitted.
void ComposeLineView::setCursorPosition(int position)
{
    cursor = std::clamp(position, 0, contents.size());
    keepCursorInSight();
    update();
    updateMicroFocus();
}

void ComposeLineView::removeBeforeCursor()
{
    if (cursor > 0 && contents.remove(cursor - 1)) {
        --cursor;
        keepCursorInSight();
        edited();
    }
}

void ComposeLineView::removeAfterCursor()
{
    // The cursor keeps its number, as the following glyph slides into the gap; at the end of the
    // line remove() returns false and nothing is signalled.
    if (contents.remove(cursor))
        edited();
}

void ComposeLineView::moveGlyphBeforeCursor(int step)
{
    const int from = cursor - 1;
    // With the cursor at 3 and step -1, glyph 2 goes to 1 and the cursor to 2, so it still stands
    // after the same glyph and the key can be repeated. At either end move() refuses and the
    // cursor stays.
    if (contents.move(from, from + step)) {
        cursor += step;
        keepCursorInSight();
        edited();
    }
}

void ComposeLineView::edited()
{
    // What a screen reader reads of the line: its text.
    setAccessibleDescription(contents.text());
    update();
    // The input method asks for the cursor rectangle again, so its candidate window can follow the
    // edit.
    updateMicroFocus();
    emit changed();
}

// The floor of 8 also keeps the divisions by the side in positionAt and keepCursorInSight from
// dividing by zero in a very low widget.
int ComposeLineView::cellSide() const { return std::max(8, height() - 2 * kMargin); }

// The index may equal the line's size, which gives the place of a cursor at the end; cells before
// firstShown get an x left of the view.
QRect ComposeLineView::cellRect(int index) const
{
    const int side = cellSide();
    return {kMargin + (index - firstShown) * side, kMargin, side, side};
}

int ComposeLineView::positionAt(const QPoint &at) const
{
    const int side = cellSide();
    // Half a side is added to round to the nearest gap: with side 30 and nothing scrolled, x = 10
    // gives 22 / 30 = 0 and x = 20 gives 32 / 30 = 1.
    const int k = firstShown + (at.x() - kMargin + side / 2) / side;
    return std::clamp(k, 0, contents.size());
}

void ComposeLineView::keepCursorInSight()
{
    // One cell fewer than fits is counted, leaving space for the cursor after the last glyph. At
    // width 300 and side 30 that is 294 / 30 - 1 = 8, so a cursor at 12 scrolls firstShown from 0
    // to 4.
    const int fits = std::max(1, (width() - 2 * kMargin) / cellSide() - 1);
    if (cursor < firstShown)
        firstShown = cursor;
    else if (cursor > firstShown + fits)
        firstShown = cursor - fits;
    // After the line gets shorter, this pulls the view back so that cells out of sight on the left
    // fill the freed space.
    firstShown = std::clamp(firstShown, 0, std::max(0, contents.size() - fits));
}

// The strip's row has margins of 2 above and below, hence the 4: a height of 36 gives cells of
// side 30.
QSize ComposeLineView::sizeHint() const { return {300, ComposeStrip::kHeight - 4}; }

void ComposeLineView::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Both width and height count here, since the height sets the cell side.
    keepCursorInSight();
}

void ComposeLineView::paintEvent(QPaintEvent *)
{
    const int side = cellSide();
    // The painter is kept between paints and rebuilt only for a new cell side; side 30 asks for a
    // character cell of 30 * 85 / 82 = 31.
    if (!painter || painterSide != side) {
        // The grids' ratio of character cell to grid cell (85 in 82).
        painter = std::make_unique<GlyphPainter>(FontWithCellHeight(kGlyphFamily, side * 85 / 82));
        painterSide = side;
    }
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    const QColor ink = palette().color(QPalette::Text);
    for (int k = firstShown; k < contents.size(); ++k) {
        const QRect cell = cellRect(k);
        if (cell.left() > width())
            break;
        // The glyph the cursor stands after is the one Alt+arrows move.
        if (hasFocus() && k == cursor - 1)
            p.fillRect(cell, palette().color(QPalette::AlternateBase));
        painter->draw(p, QRectF(cell), contents.glyphs()[k], ink);
    }
    const int x = cellRect(cursor).left();
    // The composition is not part of the line yet, so it is laid over the glyphs at the cursor, on
    // a filled background that hides those beneath.
    if (!preedit.isEmpty()) {
        QFont f = uiFont(std::max(8, side * 2 / 3));
        f.setUnderline(true);
        p.setFont(f);
        p.setPen(ink);
        const int w = QFontMetrics(f).horizontalAdvance(preedit);
        p.fillRect(QRect(x, kMargin, w + 2, side), palette().color(QPalette::Base));
        p.drawText(QRect(x + 1, kMargin, w + 2, side), Qt::AlignVCenter | Qt::AlignLeft, preedit);
    }
    // Drawn after the composition, whose background would cover part of the bar.
    if (hasFocus())
        p.fillRect(QRect(x - 1, kMargin, 2, side), palette().color(QPalette::Highlight));
    if (contents.isEmpty() && preedit.isEmpty()) {
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.setFont(uiFont(12));
        p.drawText(rect().adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("文字列 (%1 で字形を追加)")
                       .arg(ComposeCommandOf(ComposeCommand::AddGlyph).key.toString(QKeySequence::NativeText)));
    }
}

void ComposeLineView::keyPressEvent(QKeyEvent *e)
{
    // The keys come from the command table, so a key changed there works here as well.
    const auto matches = [e](ComposeCommand c) { return ComposeCommandOf(c).key == QKeySequence(e->keyCombination()); };
    if (matches(ComposeCommand::CopyLineReferences)) {
        emit copyRequested(TextForm::References);
        return;
    }
    if (matches(ComposeCommand::CopyLine)) {
        emit copyRequested(TextForm::Characters);
        return;
    }
    // Keypad keys carry this flag, and with it the keypad's Enter would fail the NoModifier test
    // below.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = e->key() == Qt::Key_Left ? -1 : 1;
        if (mods == Qt::AltModifier)
            moveGlyphBeforeCursor(step);
        else if (mods == Qt::NoModifier)
            setCursorPosition(cursor + step);
        // Arrows with other modifiers are consumed without effect.
        return;
    }
    case Qt::Key_Home:
        setCursorPosition(0);
        return;
    case Qt::Key_End:
        setCursorPosition(contents.size());
        return;
    case Qt::Key_Backspace:
        removeBeforeCursor();
        return;
    case Qt::Key_Delete:
        removeAfterCursor();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods == Qt::NoModifier) {
            emit insertRequested();
            return;
        }
        // Enter with a modifier goes on to the base class, because its text is a control character
        // and fails the isPrint test.
        break;
    default:
        break;
    }
    const QString typed = e->text();
    if (!typed.isEmpty() && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        && std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint(); })) {
        insertAtCursor(typed);
        return;
    }
    QWidget::keyPressEvent(e);
}

void ComposeLineView::inputMethodEvent(QInputMethodEvent *e)
{
    // One event can both commit text and start a new composition, so the commit goes in first and
    // the new preedit is shown at the cursor behind it.
    if (!e->commitString().isEmpty())
        insertAtCursor(e->commitString());
    preedit = e->preeditString();
    update();
    updateMicroFocus();
    e->accept();
}

QVariant ComposeLineView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return QRect(cellRect(cursor).left(), kMargin, 1, cellSide());
    case Qt::ImFont:
        return uiFont(std::max(8, cellSide() * 2 / 3));
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
        // Position 0 agrees with the empty surrounding text reported below: the input method is
        // not told of the line's glyphs.
        return 0;
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection:
        return QString();
    case Qt::ImHints:
        return int(Qt::ImhNone);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void ComposeLineView::mousePressEvent(QMouseEvent *e)
{
    setFocus(Qt::MouseFocusReason);
    if (e->button() == Qt::LeftButton)
        setCursorPosition(positionAt(e->position().toPoint()));
}

void ComposeLineView::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    // The cursor bar and the shade behind the glyph before it are painted only with focus, so
    // gaining or losing it needs a repaint.
    update();
}

void ComposeLineView::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    update();
}

void ComposeLineView::dragEnterEvent(QDragEnterEvent *e) { GlyphDrag::accept(e, kDropSources); }

void ComposeLineView::dragMoveEvent(QDragMoveEvent *e) { GlyphDrag::accept(e, kDropSources); }

void ComposeLineView::dropEvent(QDropEvent *e)
{
    GlyphDrag::markTarget(e->mimeData(), DropSite::ComposeLine);
    if (!GlyphDrag::accept(e, kDropSources))
        return;
    // The drop point chooses the gap first, since insertAtCursor puts the text wherever the cursor
    // stands.
    setCursorPosition(positionAt(e->position().toPoint()));
    insertAtCursor(e->mimeData()->text());
}

// ---- the strip ----

ComposeStrip::ComposeStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("composeStrip"));
    setFont(uiFont(12));
    view = new ComposeLineView(this);
    view->setObjectName(QStringLiteral("composeLine"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    row->addWidget(view, 1);
    // Each call appends its button to the row, so the order of the calls below is the order on the
    // screen.
    auto button = [this, row](const char *name, const QString &caption, const QString &tip) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolTip(tip);
        b->setAccessibleName(tip.section(QLatin1Char(' '), 0, 0));
        // A click leaves the focus where it was, so typing into the line can go on after a button
        // is used.
        b->setFocusPolicy(Qt::TabFocus);
        b->setMinimumHeight(kHeight - 8);
        row->addWidget(b);
        return b;
    };
    auto keyed = [](ComposeCommand c) {
        const ComposeCommandInfo info = ComposeCommandOf(c);
        return info.text + QStringLiteral(" (") + ComposeKeyLabel(c) + QLatin1Char(')');
    };
    QToolButton *copy = button("copyLineButton", QStringLiteral("コピー"), keyed(ComposeCommand::CopyLine));
    // The doubled ampersand shows as one; a single one would be taken as a mnemonic mark.
    QToolButton *refs = button("copyLineReferencesButton", QStringLiteral("&&#x;"), keyed(ComposeCommand::CopyLineReferences));
    insertButton = button("insertLineButton", QStringLiteral("貼り付け"), keyed(ComposeCommand::InsertLine));
    QToolButton *history = button("historyButton", QStringLiteral("履歴"), keyed(ComposeCommand::ShowHistory));
    QToolButton *clear = button("clearLineButton", QStringLiteral("クリア"), QStringLiteral("文字列を空にする"));
    QToolButton *close = button("closeLineButton", QStringLiteral("×"), QStringLiteral("文字列の欄を閉じる (中身は残ります)"));
    close->setAutoRaise(true);
    connect(copy, &QToolButton::clicked, this, [this] { emit copyRequested(TextForm::Characters); });
    connect(refs, &QToolButton::clicked, this, [this] { emit copyRequested(TextForm::References); });
    connect(insertButton, &QToolButton::clicked, this, &ComposeStrip::insertRequested);
    connect(history, &QToolButton::clicked, this, &ComposeStrip::historyRequested);
    connect(clear, &QToolButton::clicked, this, [this] { setLine({}); });
    connect(close, &QToolButton::clicked, this, &ComposeStrip::closeRequested);
    connect(view, &ComposeLineView::changed, this, &ComposeStrip::changed);
    connect(view, &ComposeLineView::copyRequested, this, &ComposeStrip::copyRequested);
    // Enter in the line and the insert button end in the same signal, so the window needs one
    // connection for both.
    connect(view, &ComposeLineView::insertRequested, this, &ComposeStrip::insertRequested);
    setAutoFillBackground(true);
}

void ComposeStrip::focusLine() { view->setFocus(Qt::OtherFocusReason); }

void ComposeStrip::setInsertionWords(const QString &text)
{
    // The key is appended here, so the text passed in should not contain it.
    insertButton->setToolTip(text + QStringLiteral(" (") + ComposeKeyLabel(ComposeCommand::InsertLine) + QLatin1Char(')'));
}
