// Record browsing and the glyph grid: details, copies, double-clicks, variants.
#include "mainwindow.h"

#include "collect.h"
#include "glyphgrid.h"
#include "glyphgridview.h"
#include "platform.h"
#include "richcopy.h"
#include "variantwindow.h"
#include "widgets.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopedValueRollback>

void MainWindow::connectGlyphGrid()
{
    connect(glyphGrid, &GlyphGridView::cellPicked, this, &MainWindow::showDetails);
    connect(glyphGrid, &GlyphGridView::allSelected, this, &MainWindow::clearDetails);
    connect(glyphGrid, &GlyphGridView::cellClicked, this, &MainWindow::onGlyphClicked);
    connect(glyphGrid, &GlyphGridView::glyphDoubleClicked, this, &MainWindow::actOnDoubleClickedGlyph);
    connect(glyphGrid, &GlyphGridView::copyRequested, this,
            [this](Qt::KeyboardModifiers held) { copy(GlyphPart::Glyph, held); });
    connect(glyphGrid, &GlyphGridView::dismissed, this, [this] {
        // Tested when the signal arrives, not when connecting, because setVariantWindow may supply
        // the window later.
        if (variantWindow)
            variantWindow->hide();
    });
    connect(glyphGrid, &GlyphGridView::glyphDropped, this, [this](const QString &glyph) {
        searchBox->setText(glyph);
        runSearch(SearchTrigger::Drop);
    });
    connect(glyphGrid, &GlyphGridView::dragEnded, this, [this](DropSite target) {
        if (target == DropSite::VariantGrid)
            showVariantsOfCurrentGlyph();
    });
}

// ---- record browsing ----

void MainWindow::onRecordMoved()
{
    // Under KeepGlyphs a move of the record list leaves the grid alone; toggleRecordOrder relies
    // on this.
    if (onRecordMove == OnRecordMove::ShowFamily)
        guarded([this] { showFamilyOfCurrentRecord(); });
}

void MainWindow::showFamilyOfCurrentRecord()
{
    // A negative index means there is no current record, and the grid then stays as it is.
    if (records.current() >= 0)
        showGlyphs(FamilyOf(records.row(records.current()), data));
}

void MainWindow::relocateCurrentRecord()
{
    records.locate(RecordList::Column::MJcode, records.value(RecordList::Column::MJcode));
}

void MainWindow::recordTitleClicked(int section)
{
    const Qt::KeyboardModifiers held = platform->heldModifiers();
    // Masking to three modifiers makes this Ctrl alone: Ctrl+Shift leaves two bits and fails the
    // comparison, while modifiers outside the mask, such as the keypad's, do not matter.
    if (section == 0 && (held & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier)
        toggleRecordOrder();
}

void MainWindow::toggleRecordOrder()
{
    // The code is taken before the list is reopened, since a row number means nothing in the other
    // order; it is then used to find the same record again.
    const QString code = records.value(RecordList::Column::MJcode);
    // Holds until the function returns, so it covers both open and locate, and it is undone even
    // if either throws.
    const QScopedValueRollback keep(onRecordMove, OnRecordMove::KeepGlyphs);
    records.open(records.order() == RecordOrder::CodePoint ? RecordOrder::StrokesAndRadical : RecordOrder::CodePoint);
    records.locate(RecordList::Column::MJcode, code);
}

// ---- glyph grid ----

void MainWindow::showDetails(const QModelIndex &cell)
{
    const auto k = results.entryAt(cell);
    copyBaseButton->setEnabled(k.has_value());
    copyGlyphButton->setEnabled(k.has_value());
    // The grid can have cells without an entry. Picking one disables both copy buttons and empties
    // the detail lines.
    if (!k) {
        clearDetails();
        return;
    }
    const auto [codeText, readingText] = DetailTexts(results.entries()[size_t(*k)]);
    codeLine->setText(codeText);
    readingLine->setText(readingText);
    // setText leaves the cursor at the end, which would scroll a long text out of view at its
    // start.
    codeLine->setCursorPosition(0);
    readingLine->setCursorPosition(0);
}

// Leaves the copy buttons as they are, because selecting all comes here directly without passing
// through showDetails.
void MainWindow::clearDetails()
{
    codeLine->clear();
    readingLine->clear();
}

void MainWindow::onGlyphClicked()
{
    // Shift+Ctrl+click lists the glyph's variants.
    const Qt::KeyboardModifiers held = platform->heldModifiers();
    // Both keys are required, but others may be held as well, unlike the exact test in
    // recordTitleClicked.
    if (variantWindow && glyphGrid->currentEntry() && held.testFlag(Qt::ShiftModifier)
        && held.testFlag(Qt::ControlModifier))
        showVariantsOfCurrentGlyph();
}

void MainWindow::showVariantsOfCurrentGlyph()
{
    const auto k = glyphGrid->currentEntry();
    if (!variantWindow || !k)
        return;
    guarded([&] {
        // Variants are collected for the base character alone; the entry's selector plays no part.
        const QString base = CodePointToText(results.entries()[size_t(*k)].base);
        const QStringList variants = CollectVariants(base, [this](const QString &c) { return data.variantsOf(c); });
        variantWindow->dockTo(platform->frameGeometry(this));
        variantWindow->showDocked();
        variantWindow->showVariants(variants, base);
        // Room for it beside the main window, and for the panel beside both.
        arrangeSideWindows(MainWindowMove::Allowed);
        // The window's frame may not be known right after showing, so the arrangement is repeated
        // once the platform reports it. As side panes there is no separate frame to wait for.
        if (!sidePanes())
            platform->placeWhenFramed(variantWindow, [this](const QRect &) { arrangeSideWindows(MainWindowMove::Allowed); });
    });
}

// ---- output ----

void MainWindow::copyText(const QString &text)
{
    // Returns before the clipboard is cleared, so a copy with nothing selected keeps what was
    // there.
    if (text.isEmpty()) {
        warn(QStringLiteral("文字コピー"), QStringLiteral("文字が選択されていません．"));
        return;
    }
    QClipboard *cb = QGuiApplication::clipboard();
    cb->clear();
    // Plain text as ever, and a rich form that keeps the glyph font.
    cb->setMimeData(GlyphClipboardData(text, glyphFamily()));
    announceCopy(text, CopyTarget::Clipboard);
}

void MainWindow::copy(GlyphPart part, Qt::KeyboardModifiers held)
{
    copyCurrent(part, held.testFlag(Qt::ShiftModifier) ? TextForm::References : TextForm::Characters);
}

// A button's click brings no modifiers with it, so they are asked of the platform at that moment.
// The grid's copyRequested passes its own instead.
void MainWindow::copyBase() { copy(GlyphPart::Base, platform->heldModifiers()); }

void MainWindow::copyGlyph() { copy(GlyphPart::Glyph, platform->heldModifiers()); }

void MainWindow::actOnDoubleClickedGlyph() { actOnCurrentGlyph(DoubleClickActionFor(platform->heldModifiers())); }
