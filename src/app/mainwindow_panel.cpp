// The information panel, the copy message, the keyboard
// and the zoom of the main window.
#include "mainwindow.h"

#include <cmath>

#include "accessibletext.h"
#include "collect.h"
#include "componentpalettewindow.h"
#include "copytoast.h"
#include "defaultglyph.h"
#include "glyphgridview.h"
#include "infopanel.h"
#include "shrinkwindow.h"
#include "labelstyle.h"
#include "platform.h"
#include "recordgrid.h"
#include "sidewindows.h"
#include "variantwindow.h"
#include "widgets.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QToolTip>

void MainWindow::buildPanelParts()
{
    infoPanel = new GlyphInfoPanel(this);
    infoPanel->setAttribute(Qt::WA_ShowWithoutActivating);
    infoPanel->installEventFilter(this);
    if (sidePanes()) {
        paneColumn = new QWidget(this);
        paneColumn->setObjectName(QStringLiteral("paneColumn"));
        paneColumn->hide();
        infoPanel->setParent(paneColumn, Qt::Widget);
        infoPanel->setAutoFillBackground(true);
        infoPanel->hide();
    }
    connect(infoPanel, &GlyphInfoPanel::copied, this, [this](const QString &text) { announceCopy(text, CopyTarget::Clipboard); });
    // A shrink target in the panel: the glyphs that reduce to it, as the box's 縮退 address finds them.
    connect(infoPanel, &GlyphInfoPanel::reducingGlyphsRequested, this, [this](char32_t target) {
        searchBox->setText(QStringLiteral("縮退 ") + QString::fromUcs4(&target, 1));
        runSearch(SearchTrigger::Drop, Qt::NoModifier);
    });
    // The message of a copy in the panel shows in the panel.
    auto *panelToast = new CopyToast(infoPanel);
    connect(infoPanel, &GlyphInfoPanel::copied, panelToast,
            [panelToast](const QString &text) { panelToast->showNotice(copyNotice(text, CopyTarget::Clipboard)); });
    copyToast = new CopyToast(this);
    QToolTip::setFont(uiFont(12)); // the tips of the buttons in the same face as their captions

    // Wherever the focus is in our windows.
    auto *info = new QShortcut(QKeySequence(QStringLiteral("Ctrl+I")), this, this, &MainWindow::toggleInfoPanel,
                               Qt::ApplicationShortcut);
    info->setObjectName(QStringLiteral("infoShortcut"));
    // The habits of browsers and editors for "to the search box".
    for (const char *key : {"Ctrl+L", "F6", "Ctrl+F"}) {
        auto *find = new QShortcut(QKeySequence(QLatin1String(key)), this, this, &MainWindow::focusSearchBox,
                                   Qt::ApplicationShortcut);
        find->setObjectName(QStringLiteral("searchShortcut"));
    }
    // The base character has a key of its own, as the glyph has Ctrl+C.
    auto *base = new QShortcut(QKeySequence(QStringLiteral("Ctrl+B")), this, this,
                               [this] { copy(GlyphPart::Base, {}); }, Qt::ApplicationShortcut);
    base->setObjectName(QStringLiteral("copyBaseShortcut"));
    auto *baseRefs = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+B")), this, this,
                                   [this] { copy(GlyphPart::Base, Qt::ShiftModifier); }, Qt::ApplicationShortcut);
    baseRefs->setObjectName(QStringLiteral("copyBaseReferencesShortcut"));
    auto *codes = new QShortcut(QKeySequence(QStringLiteral("Ctrl+T")), this, this,
                                [this] { setCellCode(NextCellCode(saved.cellCode)); }, Qt::ApplicationShortcut);
    codes->setObjectName(QStringLiteral("cellCodeShortcut"));
    auto *shrink = new QShortcut(QKeySequence(QString::fromLatin1(kShrinkWindowKey)), this, this, &MainWindow::openShrinkWindow,
                                 Qt::ApplicationShortcut);
    shrink->setObjectName(QStringLiteral("shrinkShortcut"));

    emptyHint = new QLabel(glyphGrid->viewport());
    emptyHint->setObjectName(QStringLiteral("emptyHint"));
    emptyHint->setText(QStringLiteral("見つかりません：文字・9089・MJ012345・画数・よみ・J+9089・木寸で検索"));
    emptyHint->setToolTip(searchBox->toolTip());
    emptyHint->setFont(uiFont(12));
    emptyHint->setForegroundRole(QPalette::Text);
    emptyHint->setContentsMargins(4, 6, 4, 6);
    emptyHint->setWordWrap(true);
    // On a ground of its own: never drawn across the lines between cells.
    emptyHint->setAutoFillBackground(true);
    emptyHint->setBackgroundRole(QPalette::Base);
    emptyHint->hide();

    // At start the box holds the last search text while the grid shows the
    // first record: say so until either changes.
    startHint = new QLabel(glyphGrid->viewport());
    startHint->setObjectName(QStringLiteral("startHint"));
    startHint->setFont(uiFont(12));
    startHint->setWordWrap(true);
    startHint->setContentsMargins(4, 4, 4, 4);
    startHint->setAutoFillBackground(true);
    startHint->setBackgroundRole(QPalette::AlternateBase);
    startHint->setForegroundRole(QPalette::Text);
    startHint->hide();
    connect(searchBox, &QLineEdit::textEdited, startHint, &QWidget::hide);

    connect(glyphGrid, &GlyphGridView::menuRequested, this,
            [this](const QPoint &at) { openMenu(MenuSite::GlyphGrid, at); });
    connect(recordGrid, &RecordGrid::menuRequested, this, [this](const QPoint &at) {
        // As a click on the record: its family, its glyph current.
        guarded([this] { relocateCurrentRecord(); });
        openMenu(MenuSite::RecordList, at);
    });
    connect(glyphGrid, &GlyphGridView::cellPicked, this, [this](const QModelIndex &cell) {
        infoSource = MenuSite::GlyphGrid;
        showInfoOfCurrentGlyph(cell);
    });
    connect(glyphGrid, &GlyphGridView::zoomed, this, [this](int cell) { saved.zoom.glyphCell = cell; });
    connect(searchBox, &SearchBox::copyRequested, this,
            [this](Qt::KeyboardModifiers held) { copy(GlyphPart::Glyph, held); });
    connect(platform, &Platform::insertionFinished, this, [this] {
        if (!pendingInsertion.isEmpty())
            announceCopy(std::exchange(pendingInsertion, QString()), CopyTarget::PreviousWindow);
    });
    connect(platform, &Platform::insertionImpossible, this, [this] { pendingInsertion.clear(); });
    connect(platform, &Platform::insertionUnconfirmed, this, [this] { pendingInsertion.clear(); });

    searchBox->setAccessibleName(QStringLiteral("検索"));
    searchBox->setAccessibleDescription(searchBox->toolTip());
    mjSearchIcon->setAccessibleName(QStringLiteral("MJ文字情報検索サービスを開く"));
    recordGrid->setAccessibleName(QStringLiteral("MJ 文字図形の一覧"));
    glyphGrid->setAccessibleName(QStringLiteral("字形"));
    codeLine->setAccessibleName(QStringLiteral("選択した字形のコード"));
    readingLine->setAccessibleName(QStringLiteral("選択した字形の画数と読み"));
    for (QToolButton *b : {searchButton, hentaiganaButton, copyBaseButton, copyGlyphButton})
        b->setFocusPolicy(Qt::TabFocus); // Tab reaches them; a click leaves the focus where it was
    for (QLineEdit *e : {codeLine, readingLine})
        e->setFocusPolicy(Qt::ClickFocus);
    setTabOrder();
    searchBox->setFocus();
}

void MainWindow::setTabOrder()
{
    QWidget *order[] = {mjSearchIcon,  searchBox,      handwritingButton, searchButton, hentaiganaButton,
                        stayOnTopMark, copyBaseButton, copyGlyphButton,   recordGrid,   glyphGrid};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

bool MainWindow::focusNextPrevChild(bool next)
{
    // The variant window's grid follows the glyph grid in the Tab cycle.
    if (variantWindow && variantWindow->isVisible()
        && ((next && focusWidget() == glyphGrid) || (!next && focusWidget() == mjSearchIcon))) {
        variantWindow->activateWindow();
        variantWindow->raise();
        variantWindow->focusByTab(next);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void MainWindow::setVariantWindow(VariantWindow *window)
{
    variantWindow = window;
    if (!window)
        return;
    if (paneColumn) {
        window->becomePane(paneColumn);
        window->installEventFilter(this);
        window->hide();
    }
    window->setZoomedCell(saved.zoom.variantCell);
    connect(window, &VariantWindow::zoomed, this, [this](int cell) { saved.zoom.variantCell = cell; });
    connect(window, &VariantWindow::menuRequested, this, [this](const QPoint &at) { openMenu(MenuSite::VariantGrid, at); });
    connect(window, &VariantWindow::cellPicked, this, [this](const QModelIndex &cell) {
        infoSource = MenuSite::VariantGrid;
        showInfoOfCurrentGlyph(cell);
    });
    connect(window, &VariantWindow::copied, this, [this](const QString &text) {
        announceCopy(text, CopyTarget::Clipboard);
        remember(text);
    });
    connect(window, &VariantWindow::glyphMiddleClicked, this, [this] {
        if (const auto k = variantWindow->currentEntry())
            addToLine(variantWindow->model().entries()[size_t(*k)].glyph);
    });
    connect(window, &VariantWindow::leftByTab, this, [this](bool forward) {
        activateWindow();
        raise();
        (forward ? static_cast<QWidget *>(mjSearchIcon) : glyphGrid)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    });
}

void MainWindow::focusSearchBox()
{
    if (!isActiveWindow()) {
        raise();
        activateWindow();
    }
    searchBox->setFocus(Qt::ShortcutFocusReason);
    searchBox->selectAll(); // typing replaces what was searched last
}

// ---- the information panel ----

void MainWindow::toggleInfoPanel()
{
    if (infoPanel->isVisible()) {
        infoPanel->hide();
        return;
    }
    if (paneColumn) {
        infoPanel->show();
        layoutSidePanes();
        showInfoOfCurrentGlyph();
        return;
    }
    infoPanel->show();
    infoPanel->raise();
    // Beside the main window; again once the window manager's frame is
    // known, as its size counts.
    arrangeSideWindows(MainWindowMove::Allowed);
    platform->placeWhenFramed(infoPanel, [this](const QRect &) { arrangeSideWindows(MainWindowMove::Allowed); });
    showInfoOfCurrentGlyph();
}

void MainWindow::placeInfoPanel() { arrangeSideWindows(MainWindowMove::Never); }

bool MainWindow::sidePanes() const { return !platform->canPlaceWindows(); }

void MainWindow::layoutSidePanes()
{
    if (!paneColumn)
        return;
    const bool variants = variantWindow && !variantWindow->isHidden();
    const bool panel = !infoPanel->isHidden();
    const bool palette = paletteWindow && !paletteWindow->isHidden();
    if (!variants && !panel && !palette) {
        paneColumn->hide();
        setFixedWidth(kMainClientWidth);
        return;
    }
    // One column at the right: the variant list, the component palette,
    // then the panel.
    const int width = std::max({variants ? variantWindow->width() : 0, panel ? panelWanted.width() : 0,
                                palette ? ComponentPaletteWindow::kDefaultSize.width() : 0});
    setFixedWidth(kMainClientWidth + width);
    paneColumn->setGeometry(kMainClientWidth, 0, width, height());
    int top = 0;
    if (variants) {
        variantWindow->move(0, 0);
        top = variantWindow->height();
    }
    if (palette) {
        const int tall = panel ? std::min(ComponentPaletteWindow::kDefaultSize.height(), (height() - top) / 2) : height() - top;
        paletteWindow->setGeometry(0, top, width, std::max(0, tall));
        top += tall;
    }
    if (panel)
        infoPanel->setGeometry(0, top, width, height() - top);
    paneColumn->show();
}

void MainWindow::arrangeSideWindows(MainWindowMove move)
{
    if (paneColumn) {
        layoutSidePanes();
        return;
    }
    const bool panelShown = infoPanel->isVisible();
    const bool variantsShown = variantWindow && variantWindow->isVisible();
    if (!panelShown && !variantsShown)
        return;
    const QRect main = platform->frameGeometry(this);
    // The frame's extents as Qt knows them: both sizes of one moment (the
    // window manager's view may still be that of a size asked before).
    QSize extra = (infoPanel->frameGeometry().size() - infoPanel->size()).expandedTo(QSize(0, 0));
    // Qt gives the extents in whole pixels of ours; at a fractional scale the
    // screen's may add up to a pixel more, which would cross the screen's edge.
    if (const qreal dpr = devicePixelRatioF(); dpr != std::floor(dpr))
        extra += QSize(1, 1);
    std::optional<QSize> variant, panel;
    if (variantsShown)
        variant = platform->frameGeometry(variantWindow).size();
    if (panelShown)
        panel = panelWanted + extra;
    const SideWindows placed =
        ArrangeSideWindows(UsableArea(screen()), main, variant, panel, infoPanel->minimumSize() + extra, move);
    qCDebug(lcPlatform) << "side windows: area" << UsableArea(screen()) << "main" << main << "variant"
                        << variant.value_or(QSize()) << "panel" << panel.value_or(QSize()) << "->" << placed.main
                        << placed.variant.value_or(QRect()) << placed.panel.value_or(QRect());
    if (placed.main.topLeft() != main.topLeft()) {
        platform->moveFrameTo(this, placed.main.topLeft());
        if (variantWindow)
            variantWindow->dockTo(placed.main);
    }
    if (placed.panel) {
        panelAsked = placed.panel->size() - extra;
        infoPanel->resize(panelAsked);
        platform->moveFrameTo(infoPanel, placed.panel->topLeft());
    }
    placeComponentPalette();
}

void MainWindow::showInfoOfCurrentGlyph(const QModelIndex &picked)
{
    if (!infoPanel || !infoPanel->isVisible())
        return;
    const bool fromVariants = infoSource == MenuSite::VariantGrid && variantWindow && variantWindow->isVisible();
    const GlyphModel &model = fromVariants ? variantWindow->model() : results;
    // The pick comes before the move: the cell picked is the one to show.
    const auto current = fromVariants ? variantWindow->currentEntry() : glyphGrid->currentEntry();
    const auto k = model.entryAt(picked) ? model.entryAt(picked) : current;
    if (!k || model.allSelected()) {
        infoPanel->showNothing(QStringLiteral("字形が選択されていません．"));
        return;
    }
    const GlyphEntry &e = model.entries()[size_t(*k)];
    guarded([&] {
        QString mj = e.mjCode;
        if (mj.isEmpty()) // a variant character, a radical, a parent kana: its default glyph
            mj = defaultGlyphOf(data.database(), e.glyph).value_or(QString());
        const auto info = mj.isEmpty() ? std::nullopt : glyphInfo(data.database(), mj);
        if (info)
            infoPanel->showInfo(*info);
        else
            infoPanel->showNothing(e.glyph + QStringLiteral(" (") + CodeLine(e).trimmed()
                                   + QStringLiteral(") は MJ 文字図形にありません．"));
    });
}

// ---- the empty result ----

void MainWindow::showEmptyHint(bool show)
{
    if (show == emptyHint->isVisible())
        return;
    const int width = glyphGrid->viewport()->width();
    emptyHint->setGeometry(0, 0, width, emptyHint->heightForWidth(width));
    emptyHint->setVisible(show);
    if (show) {
        QAccessibleEvent alert(emptyHint, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void MainWindow::showStartHint()
{
    const QString text = searchBox->text();
    if (text.isEmpty() || records.current() < 0 || records.row(records.current()).font == text) {
        startHint->hide();
        return;
    }
    startHint->setText(QStringLiteral("「%1」はまだ検索していません (Enter で検索)．表示中はレコード一覧の先頭の文字「%2」です．")
                           .arg(text, records.row(records.current()).font));
    placeStartHint();
    startHint->show();
}

void MainWindow::placeStartHint()
{
    // From the grid's own geometry: the viewport's arrives only once shown.
    const QRect view = glyphGrid->contentsRect();
    const int width = view.width() - glyphGrid->verticalScrollBar()->sizeHint().width();
    const int h = startHint->heightForWidth(width);
    startHint->setGeometry(0, view.height() - h, width, h);
}

void MainWindow::setCellCode(CellCode code)
{
    saved.cellCode = code;
    const auto shown = code == CellCode::Selector ? GlyphModel::CodeLabel::Selector
                       : code == CellCode::MJCode ? GlyphModel::CodeLabel::MJCode
                                                  : GlyphModel::CodeLabel::None;
    // The glyph grid only: the variant grid's cells are too small to carry it.
    results.setCodeLabel(shown);
}

void MainWindow::openShrinkWindow()
{
    if (!shrinkWindow) {
        shrinkWindow = new ShrinkWindow(data.database(), this);
        connect(shrinkWindow, &ShrinkWindow::copied, this,
                [this](const QString &text) { announceCopy(text, CopyTarget::Clipboard); });
    }
    shrinkWindow->show();
    shrinkWindow->raise();
    shrinkWindow->activateWindow();
}
