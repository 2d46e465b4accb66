#include "widgets.h"

#include "glyphdrag.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

namespace {
const QList<DropSite> kGrids{DropSite::GlyphGrid, DropSite::VariantGrid};

bool isEnter(const QKeyEvent *e)
{
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat();
}
}

SearchBox::SearchBox(QWidget *parent) : QLineEdit(parent)
{
    for (QObject *child : children())
        if (child->inherits("QWidgetLineControl"))
            lineControl = child;
    if (lineControl)
        lineControl->installEventFilter(this);
}

bool SearchBox::eventFilter(QObject *o, QEvent *e)
{
    // The control's only timer that runs while idle is the cursor's blink;
    // each tick asks where the cursor is, which shapes the whole text anew.
    if (o == lineControl && e->type() == QEvent::Timer && text().size() > kSteadyCursorLength)
        return true;
    return QLineEdit::eventFilter(o, e);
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
    if (isEnter(e)) {
        // The press's own modifiers: in a burst (Ctrl down, Enter down, Ctrl
        // up, Enter up) the release, and the state that follows the event
        // queue, no longer have them.
        enterPressedHere = true;
        heldAtEnter = e->modifiers();
    }
    QLineEdit::keyPressEvent(e);
}

void SearchBox::inputMethodEvent(QInputMethodEvent *e)
{
    // An input method takes the press of the Enter that commits a composition.
    if (!preedit.isEmpty() && !e->commitString().isEmpty()) {
        enterPressedHere = true;
        // No key event of its own: the modifiers as of this input.
        heldAtEnter = QGuiApplication::keyboardModifiers();
    }
    preedit = e->preeditString();
    QLineEdit::inputMethodEvent(e);
}

void SearchBox::keyReleaseEvent(QKeyEvent *e)
{
    QLineEdit::keyReleaseEvent(e);
    if (isEnter(e) && std::exchange(enterPressedHere, false))
        emit enterReleased(std::exchange(heldAtEnter, Qt::NoModifier));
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
