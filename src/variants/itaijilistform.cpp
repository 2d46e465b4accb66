/*
 * Runs the small floating window that lists a character's variants in a five-column grid beside
 * the main window. collect gathers the variants from the database, ListItaijis lays them out, and
 * StringGrid1SelectCell keeps the code field and the copy button in step with the current cell.
 * Key handling and copying share FMojiCnt, the number of filled cells, and FSelectedAll, the
 * select-all state. dockTo has to set dockPos before showDocked, which then holds the window there
 * for a moment.
 */
#include "itaijilistform.h"

#include "codepoint.h"
#include "collect.h"
#include "framemove.h"
#include "glyphgrid.h"
#include "glyphgridview.h"
#include "glyphpainter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

TItaijiListForm::TItaijiListForm(KeyboardState kb, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      keyboard(kb ? kb : SystemKeyboardState())
{
    setObjectName(QStringLiteral("ItaijiListForm"));
    setWindowTitle(QStringLiteral("Tessro　異体字リスト"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    Edit_ucs = new QLineEdit(this);
    Edit_ucs->setObjectName(QStringLiteral("Edit_ucs"));
    Edit_ucs->setGeometry(22, 5, 79, 21);
    Edit_ucs->setReadOnly(true);
    Edit_ucs->setFrame(false);
    Edit_ucs->setFocusPolicy(Qt::ClickFocus);
    QFont mono(QStringLiteral("Courier New"));
    mono.setPixelSize(15);
    Edit_ucs->setFont(mono);
    Edit_ucs->installEventFilter(this);
    Btn_Copyucs = new QToolButton(this);
    Btn_Copyucs->setObjectName(QStringLiteral("Btn_Copyucs"));
    Btn_Copyucs->setText(QStringLiteral("選択文字コピー"));
    Btn_Copyucs->setGeometry(144, 4, 96, 22);
    // A click leaves the keyboard focus where it was; the handler gets no modifiers and so asks
    // keyboard for them.
    Btn_Copyucs->setFocusPolicy(Qt::NoFocus);
    connect(Btn_Copyucs, &QToolButton::clicked, this, [this] { Btn_CopyucsClick(); });
    StringGrid1 = new GlyphGridView(QStringLiteral("variantgrid"), this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGlyphFont(FontWithCellHeight(QStringLiteral("IPAmj明朝"), 43));
    StringGrid1->setCellSize(44);
    StringGrid1->shape(1, 5);
    StringGrid1->selectCell = [this](int c, int r) { return StringGrid1SelectCell(c, r); };
    StringGrid1->highlighted = [this](int c, int r) {
        const bool glyph = !StringGrid1->cellText(c, r).isEmpty();
        if (FSelectedAll)
            return glyph;
        return glyph && c == StringGrid1->currentColumn() && r == StringGrid1->currentRow();
    };
    StringGrid1->keyDown = [this](QKeyEvent *e) { StringGrid1KeyDown(e); };
    StringGrid1->acceptDrop = [](const QString &from) { return from == QLatin1String("glyphgrid"); };
    setFixedWidth(254);
    resize(254, 176);
    Btn_Copyucs->setEnabled(false);
}

void TItaijiListForm::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    StringGrid1->setGeometry(0, 31, width(), height() - 31);
}

// Takes the double-click before the line edit selects a single word, so the whole code is marked;
// returning true stops the default handling.
bool TItaijiListForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == Edit_ucs && e->type() == QEvent::MouseButtonDblClick) {
        Edit_ucs->selectAll();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

QStringList TItaijiListForm::collect(const QString &base, Query &lookup)
{
    // The same query is reopened for each character CollectVariants asks about, so its rows are
    // read into out before returning.
    return CollectVariants(base, [&lookup](const QString &ch) {
        lookup.setSql(QStringLiteral("select * from itaiji where ucs=:Val "));
        lookup.bindText(QStringLiteral("Val"), ch);
        lookup.open();
        QStringList out;
        for (lookup.first(); !lookup.eof(); lookup.next())
            out << lookup.text(QStringLiteral("ivucs"));
        return out;
    });
}

void TItaijiListForm::dockTo(const QRect &mainFrame)
{
    dockPos = DockVariantWindow(mainFrame.left(), mainFrame.top(), mainFrame.width());
    MoveFrameTo(this, dockPos);
}

void TItaijiListForm::showDocked()
{
    if (!isVisible())
        move(dockPos); // where it is mapped
    show();
    raise();
    // The window manager frames and places a window when it maps it, which
    // may come after this: for a moment, any move away from the dock is undone.
    settling.start();
    // Bound to this, so timers still pending when the window is destroyed do not fire.
    for (int ms : {50, 250, 700})
        QTimer::singleShot(ms, this, [this] { redock(); });
}

void TItaijiListForm::redock()
{
    if (isVisible())
        MoveFrameTo(this, dockPos);
}

void TItaijiListForm::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    // Corrects the position once the current event is done. At dockPos no further correction is
    // queued, so this does not go round in circles, and after 1500 ms the user can drag the window
    // away.
    if (settling.isValid() && settling.elapsed() < 1500 && frameGeometry().topLeft() != dockPos)
        QTimer::singleShot(0, this, [this] { redock(); });
}

void TItaijiListForm::ListItaijis(const QStringList &AFontList, const QString &Aucs)
{
    const int cols = StringGrid1->columnCount();
    // Back to the first cell before the grid changes shape, so that the position does not lie
    // outside a smaller grid.
    StringGrid1->setRowPos(0);
    StringGrid1->setColPos(0);
    FMojiCnt = int(AFontList.size());
    const GridShape shape = FillGlyphGrid(FMojiCnt, cols);
    StringGrid1->shape(shape.rows, cols);
    for (int i = 0; i < FMojiCnt; ++i)
        StringGrid1->setCellText(i % cols, i / cols, AFontList.at(i));
    // A character that is not in the list gives -1, which becomes the first cell. In five columns,
    // index 7 is column 2, row 1.
    const int target = FMojiCnt == 0 ? 0 : qMax(0, int(AFontList.indexOf(Aucs)));
    StringGrid1->setRowPos(target / cols);
    StringGrid1->setColPos(target % cols);
    // Called directly so that the code field, the button and the select-all state follow the new
    // list even if the position is the same as before.
    StringGrid1SelectCell(target % cols, target / cols);
    StringGrid1->viewport()->update();
}

bool TItaijiListForm::StringGrid1SelectCell(int ACol, int ARow)
{
    const QString text = StringGrid1->cellText(ACol, ARow);
    const bool can = !text.isEmpty();
    if (FSelectedAll) {
        FSelectedAll = false;
        StringGrid1->repaintNow();
    }
    if (text.isEmpty()) {
        Edit_ucs->clear();
    } else {
        // The first code point alone is shown, so a selector after it does not appear in the
        // field.
        const CodePoints cps = TextToUCS4(text);
        Edit_ucs->setText(QStringLiteral("U+") + HexCode(cps.empty() ? 0 : cps.front()));
    }
    Btn_Copyucs->setEnabled(can && FMojiCnt != 0);
    return can;
}

void TItaijiListForm::StringGrid1KeyDown(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        hide();
        break;
    case Qt::Key_C:
        // With everything selected, C copies without Ctrl; for a single cell Ctrl is needed.
        if (FSelectedAll || (!StringGrid1->cellText(StringGrid1->col(), StringGrid1->rowPos()).isEmpty()
                             && (e->modifiers() & Qt::ControlModifier)))
            Btn_CopyucsClick(ModifiersOf(e->modifiers())); // Shift with the key: references
        break;
    case Qt::Key_A:
        if (FMojiCnt > 1) {
            StringGrid1->setRowPos(0);
            StringGrid1->setColPos(0);
            StringGrid1->repaintNow();
            // Set after the return to the first cell, because StringGrid1SelectCell clears the
            // flag. The current cell then goes to the last corner, which may be blank; copying
            // reads cells() in this state and not that cell.
            FSelectedAll = true;
            StringGrid1->forceCurrent(StringGrid1->columnCount() - 1, StringGrid1->rowCount() - 1);
            StringGrid1->viewport()->update();
        }
        break;
    default:
        break;
    }
}

QStringList TItaijiListForm::cells() const
{
    QStringList out;
    const int cols = StringGrid1->columnCount();
    // Reads in the order ListItaijis filled, and stops at FMojiCnt so that blank cells at the end
    // of the last row are left out.
    for (int k = 0; k < FMojiCnt; ++k)
        out << StringGrid1->cellText(k % cols, k / cols);
    return out;
}

void TItaijiListForm::Btn_CopyucsClick(std::optional<Modifiers> held)
{
    if (FMojiCnt == 0)
        return;
    // A key press brings its own modifiers, which take precedence over the keyboard's present
    // state.
    const bool refs = (held ? *held : keyboard()).shift;
    const QString text = FSelectedAll
                             ? VariantCopyText(cells(), 0, true, refs)
                             : VariantCopyText({StringGrid1->cellText(StringGrid1->col(), StringGrid1->rowPos())}, 0, false, refs);
    // The clipboard is still untouched here, so its old content survives. The warning is kept in
    // FLastWarning even when showErrors is off and no box appears.
    if (text.isEmpty()) {
        FLastWarning = QStringLiteral("文字が選択されていません．");
        if (showErrors)
            QMessageBox::warning(this, QStringLiteral("文字コピー"), FLastWarning);
        return;
    }
    QClipboard *cb = QGuiApplication::clipboard();
    cb->clear();
    cb->setText(text);
}
