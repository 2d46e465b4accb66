#include "widgets.h"

#include "glyphdrag.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace {
const QList<DropSite> kGrids{DropSite::GlyphGrid, DropSite::VariantGrid};

bool isEnter(const QKeyEvent *e)
{
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat();
}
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

void SearchBox::inputMethodEvent(QInputMethodEvent *e)
{
    // An input method takes the press of the Enter that commits a composition.
    if (!preedit.isEmpty() && !e->commitString().isEmpty())
        enterPressedHere = true;
    preedit = e->preeditString();
    QLineEdit::inputMethodEvent(e);
}

void SearchBox::keyPressEvent(QKeyEvent *e)
{
    if (isEnter(e))
        enterPressedHere = true;
    QLineEdit::keyPressEvent(e);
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

void ClickableIcon::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}
