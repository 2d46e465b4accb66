#include "widgets.h"

#include "glyphdrag.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyleHints>

namespace {
const QList<DropSite> kGrids{DropSite::GlyphGrid, DropSite::VariantGrid};

bool isEnter(const QKeyEvent *e)
{
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat();
}
}

SearchBox::SearchBox(QWidget *parent) : QLineEdit(parent)
{
    usualFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
    connect(this, &QLineEdit::textChanged, this, &SearchBox::steadyCursorForLongText);
}

// Each blink of the cursor draws the whole line again: with a page of text
// pasted, that is work all the time the window waits. A steady cursor costs
// nothing; short texts blink as usual.
void SearchBox::steadyCursorForLongText()
{
    constexpr qsizetype kLongText = 256;
    QStyleHints *hints = QGuiApplication::styleHints();
    const int wanted = text().size() > kLongText ? 0 : usualFlashTime;
    if (hints->cursorFlashTime() != wanted)
        hints->setCursorFlashTime(wanted);
}

void SearchBox::commitComposition()
{
    if (!isComposing())
        return;
    if (QInputMethod *im = QGuiApplication::inputMethod())
        im->commit();
    if (isComposing()) { // no input method took the commit: deliver it ourselves
        QInputMethodEvent commit;
        commit.setCommitString(preedit);
        QCoreApplication::sendEvent(this, &commit);
    }
}

namespace {
bool isGlyphCopyKey(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return e->key() == Qt::Key_C && (m == Qt::ControlModifier || m == (Qt::ControlModifier | Qt::ShiftModifier));
}
}

bool SearchBox::event(QEvent *e)
{
    // The line edit claims Ctrl+C before shortcuts see it; so does this.
    if (e->type() == QEvent::ShortcutOverride && isGlyphCopyKey(static_cast<QKeyEvent *>(e)) && !hasSelectedText()) {
        e->accept();
        return true;
    }
    return QLineEdit::event(e);
}

void SearchBox::keyPressEvent(QKeyEvent *e)
{
    if (isGlyphCopyKey(e) && !hasSelectedText() && !isComposing()) {
        emit copyRequested(e->modifiers());
        return;
    }
    if (isEnter(e))
        enterPressedHere = true;
    QLineEdit::keyPressEvent(e);
}

void SearchBox::inputMethodEvent(QInputMethodEvent *e)
{
    // An input method takes the press of the Enter that commits a composition.
    if (!preedit.isEmpty() && !e->commitString().isEmpty())
        enterPressedHere = true;
    preedit = e->preeditString();
    QLineEdit::inputMethodEvent(e);
}

void SearchBox::keyReleaseEvent(QKeyEvent *e)
{
    QLineEdit::keyReleaseEvent(e);
    if (isEnter(e) && std::exchange(enterPressedHere, false))
        emit enterReleased(e->modifiers());
}

void SearchBox::focusOutEvent(QFocusEvent *e)
{
    // A message box took the focus: the Enter that closes it is its own.
    enterPressedHere = false;
    QLineEdit::focusOutEvent(e);
}

void SearchBox::dragEnterEvent(QDragEnterEvent *e) { GlyphDrag::accept(e, kGrids); }

void SearchBox::dragMoveEvent(QDragMoveEvent *e) { GlyphDrag::accept(e, kGrids); }

void SearchBox::dropEvent(QDropEvent *e)
{
    GlyphDrag::markTarget(e->mimeData(), DropSite::SearchBox);
    if (GlyphDrag::accept(e, kGrids))
        emit glyphDropped(e->mimeData()->text());
}

void TopBar::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && !childAt(e->position().toPoint()))
        emit doubleClicked();
}

ClickableIcon::ClickableIcon(QWidget *parent) : QLabel(parent) { setFocusPolicy(Qt::TabFocus); }

void ClickableIcon::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(e);
}

void ClickableIcon::paintEvent(QPaintEvent *e)
{
    QLabel::paintEvent(e);
    if (hasFocus()) { // where Tab has arrived
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ClickableIcon::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}
