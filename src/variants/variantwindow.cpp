/*
 * Lists variant characters in a five-column grid, shows the code of the picked one and puts one or
 * all of them on the clipboard. showVariants fills the model and moves the grid; the grid's
 * cellPicked then leads to showCode, which updates the code line and the copy button. Copies from
 * the button or the keys pass through copySelected, which picks the text form, to copyAs. As a
 * window of its own it keeps the dock position in dockPos, so dockTo has to run before showDocked;
 * after becomePane docking does nothing.
 */
#include "variantwindow.h"

#include "collect.h"
#include "copytext.h"
#include "glyphgridview.h"
#include "glyphpainter.h"
#include "labelstyle.h"
#include "platform.h"
#include "richcopy.h"
#include "zoom.h"

#include <QClipboard>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace {
constexpr int kColumns = 5;
}

VariantWindow::VariantWindow(Platform &p, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      platform(p), variants(kColumns)
{
    setObjectName(QStringLiteral("variantWindow"));
    setWindowTitle(QStringLiteral("Tessro　異体字リスト"));
    // Appearing must not take the keyboard from the window the user is typing in; becomePane
    // switches this off again.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(uiFont(12));
    codeLine = new QLineEdit(this);
    codeLine->setObjectName(QStringLiteral("codeLine"));
    codeLine->setGeometry(22, 5, 79, 21);
    codeLine->setReadOnly(true);
    codeLine->setFrame(false);
    codeLine->setFocusPolicy(Qt::ClickFocus);
    codeLine->setAccessibleName(QStringLiteral("符号位置"));
    QFont mono(QStringLiteral("Courier New"));
    mono.setPixelSize(15);
    codeLine->setFont(mono);
    codeLine->installEventFilter(this);
    copyButton = new QToolButton(this);
    copyButton->setObjectName(QStringLiteral("copyButton"));
    copyButton->setText(QStringLiteral("選択文字コピー"));
    copyButton->setGeometry(144, 4, 96, 22);
    copyButton->setFocusPolicy(Qt::TabFocus); // Tab, but a click leaves the focus in the grid
    copyButton->setEnabled(false);
    grid = new GlyphGridView(DropSite::VariantGrid, this);
    grid->setObjectName(QStringLiteral("variantGrid"));
    grid->setGlyphModel(&variants);
    grid->setZoomRule(kVariantGridZoom, QStringLiteral("IPAmj明朝"));
    grid->setAccessibleName(QStringLiteral("異体字"));
    QWidget::setTabOrder(grid, copyButton);
    grid->setDropSources({DropSite::GlyphGrid});

    // A click brings no modifiers along, so copySelected asks the platform which are held.
    connect(copyButton, &QToolButton::clicked, this, [this] { copySelected(); });
    connect(grid, &GlyphGridView::cellPicked, this, &VariantWindow::showCode);
    connect(grid, &GlyphGridView::copyRequested, this, [this](Qt::KeyboardModifiers held) { copySelected(held); });
    connect(grid, &GlyphGridView::dismissed, this, &QWidget::hide);
    connect(grid, &GlyphGridView::zoomed, this, &VariantWindow::zoomed);
    connect(grid, &GlyphGridView::menuRequested, this, &VariantWindow::menuRequested);
    // Connected after showCode: Qt runs slots in the order of connection, so the code line is up
    // to date when outside listeners hear of the pick.
    connect(grid, &GlyphGridView::cellPicked, this, &VariantWindow::cellPicked);
    connect(grid, &GlyphGridView::glyphMiddleClicked, this, &VariantWindow::glyphMiddleClicked);
    setFixedWidth(254);
    resize(254, 176);
}

void VariantWindow::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The top 31 pixels belong to the code line and the copy button.
    grid->setGeometry(0, 31, width(), height() - 31);
}

bool VariantWindow::eventFilter(QObject *o, QEvent *e)
{
    // Swallowed, since the line edit's own handling would select a single word of the code line.
    if (o == codeLine && e->type() == QEvent::MouseButtonDblClick) {
        codeLine->selectAll();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

bool VariantWindow::focusNextPrevChild(bool next)
{
    // The window is a part of the main window's Tab cycle.
    if ((next && focusWidget() == copyButton) || (!next && focusWidget() == grid)) {
        // Returning true tells Qt the Tab is dealt with, so the focus does not wrap round inside
        // this window.
        emit leftByTab(next);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

std::optional<int> VariantWindow::currentEntry() const { return grid->currentEntry(); }

void VariantWindow::setZoomedCell(int cell) { grid->setZoomedCell(cell); }

void VariantWindow::focusByTab(bool forward)
{
    (forward ? static_cast<QWidget *>(grid) : copyButton)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void VariantWindow::showVariants(const QStringList &list, const QString &base)
{
    variants.setEntries(VariantEntries(list), kColumns);
    // indexOf gives -1 for a base that is not listed; the first cell is used then, as for an empty
    // list.
    grid->moveTo(list.isEmpty() ? 0 : qMax(0, int(list.indexOf(base))));
}

// An empty cell has no entry: the code line is cleared and the button disabled.
void VariantWindow::showCode(const QModelIndex &cell)
{
    const auto k = variants.entryAt(cell);
    if (k)
        codeLine->setText(CodeLine(variants.entries()[size_t(*k)]));
    else
        codeLine->clear();
    copyButton->setEnabled(k && variants.count() != 0);
}

void VariantWindow::becomePane(QWidget *holder)
{
    pane = true;
    // Qt::Widget replaces the tool window flags, and setParent hides the widget, so it has to be
    // shown again afterwards.
    setParent(holder, Qt::Widget);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void VariantWindow::dockTo(const QRect &mainFrame)
{
    if (pane)
        return;
    // Kept for redock, which repeats the docking once the real frame is known.
    dockedTo = mainFrame;
    const QScreen *on = QGuiApplication::screenAt(mainFrame.center());
    QSize frame = platform.frameGeometry(this).size();
    // Until the window manager has framed this window its frame is its bare
    // size: count the main window's frame around it instead.
    if (const QWidget *main = parentWidget())
        frame = frame.expandedTo(size() + (mainFrame.size() - main->size()));
    // screenAt gives null when the centre lies off the screens; the window's own screen serves
    // then.
    dockPos = DockBeside(mainFrame, frame, UsableArea(on ? on : screen()));
    platform.moveFrameTo(this, dockPos);
}

void VariantWindow::showDocked()
{
    if (pane) {
        show();
        return;
    }
    if (!isVisible())
        move(dockPos); // where it is mapped
    show();
    raise();
    // The window manager may move a window it has just mapped: for a moment,
    // any move away from the dock is undone.
    settling.start();
    platform.placeWhenFramed(this, [this](const QRect &) { redock(); });
}

void VariantWindow::redock()
{
    if (!isVisible())
        return;
    dockTo(dockedTo); // the frame's size is known by now
}

void VariantWindow::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    // isValid comes first because the elapsed time of a timer never started is undefined. The
    // redock is queued so that it does not move the window from inside its own move event, and a
    // move that lands on dockPos ends the exchange.
    if (settling.isValid() && settling.elapsed() < 1500 && frameGeometry().topLeft() != dockPos)
        QMetaObject::invokeMethod(this, &VariantWindow::redock, Qt::QueuedConnection);
}

// Modifiers of a key event win over the keyboard state, which may have changed by the time the key
// is handled.
void VariantWindow::copySelected(std::optional<Qt::KeyboardModifiers> held)
{
    copyAs(held.value_or(platform.heldModifiers()).testFlag(Qt::ShiftModifier) ? TextForm::References
                                                                                : TextForm::Characters);
}

void VariantWindow::copyAs(TextForm form)
{
    if (variants.count() == 0)
        return;
    const QString text = CopyText(variants.entries(), variants.allSelected() ? CopyScope::All : CopyScope::Current,
                                  grid->currentEntry(), GlyphPart::Glyph, form);
    // Reached when the current cell holds no glyph. Returning before the clipboard is cleared
    // keeps its old content.
    if (text.isEmpty()) {
        warning = QStringLiteral("文字が選択されていません．");
        if (showErrors)
            QMessageBox::warning(this, QStringLiteral("文字コピー"), warning);
        return;
    }
    QClipboard *cb = QGuiApplication::clipboard();
    cb->clear();
    // The glyph font's name as installed: the one a word processor knows.
    cb->setMimeData(GlyphClipboardData(text, QFontInfo(QFont(QStringLiteral("IPAmj明朝"))).family()));
    emit copied(text);
}
