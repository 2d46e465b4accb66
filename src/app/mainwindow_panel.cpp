// The information panel, the context menus, the copy message, the keyboard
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

namespace {
const QString kGlyphFamily = QStringLiteral("IPAmj明朝");

CellCode nextCellCode(CellCode code)
{
    return code == CellCode::None ? CellCode::Selector : code == CellCode::Selector ? CellCode::MJCode : CellCode::None;
}

QString cellCodeName(CellCode code)
{
    return code == CellCode::Selector ? QStringLiteral("異体字セレクタ")
           : code == CellCode::MJCode ? QStringLiteral("MJ コード")
                                      : QStringLiteral("表示しない");
}

// "text<TAB>key": menus show the part after the tab as the key's label.
QString withKey(const QString &text, const QString &key) { return key.isEmpty() ? text : text + QLatin1Char('\t') + key; }
}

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
                                [this] { setCellCode(nextCellCode(cellCode)); }, Qt::ApplicationShortcut);
    codes->setObjectName(QStringLiteral("cellCodeShortcut"));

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
    connect(glyphGrid, &GlyphGridView::zoomed, this, [this](int cell) { zoomSettings.glyphCell = cell; });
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
        (next ? static_cast<QWidget *>(variantWindow->grid) : variantWindow->copyButton)
            ->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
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
    window->grid->setZoomedCell(zoomSettings.variantCell);
    connect(window->grid, &GlyphGridView::zoomed, this, [this](int cell) { zoomSettings.variantCell = cell; });
    connect(window->grid, &GlyphGridView::menuRequested, this,
            [this](const QPoint &at) { openMenu(MenuSite::VariantGrid, at); });
    connect(window->grid, &GlyphGridView::cellPicked, this, [this](const QModelIndex &cell) {
        infoSource = MenuSite::VariantGrid;
        showInfoOfCurrentGlyph(cell);
    });
    connect(window, &VariantWindow::copied, this, [this](const QString &text) { announceCopy(text, CopyTarget::Clipboard); });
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

// ---- copies and double-click actions with their form given ----

void MainWindow::copyCurrent(GlyphPart part, TextForm form)
{
    if (results.count() == 0)
        return;
    guarded([&] {
        copyText(CopyText(results.entries(), results.allSelected() ? CopyScope::All : CopyScope::Current,
                          glyphGrid->currentEntry(), part, form));
    });
}

namespace {
bool isLookup(DoubleClickAction action)
{
    return action == DoubleClickAction::Unihan || action == DoubleClickAction::Wiktionary
           || action == DoubleClickAction::Chise;
}
}

void MainWindow::actOnCurrentGlyph(DoubleClickAction action)
{
    results.setAllSelected(false);
    const auto k = glyphGrid->currentEntry();
    if (action == DoubleClickAction::Nothing || !k)
        return;
    guarded([&] {
        const GlyphEntry &entry = results.entries()[size_t(*k)];
        if (isLookup(action)) {
            platform->openUrl(LookupURL(action, entry, lookup));
            return;
        }
        QList<QWidget *> ours{this};
        if (variantWindow)
            ours << variantWindow;
        pendingInsertion = InsertionText(action, entry);
        platform->insertText(pendingInsertion, ours);
    });
}

void MainWindow::actOnVariant(DoubleClickAction action)
{
    const auto k = variantWindow ? variantWindow->grid->currentEntry() : std::nullopt;
    if (!k)
        return;
    guarded([&] {
        const GlyphEntry &entry = variantWindow->model().entries()[size_t(*k)];
        if (isLookup(action)) {
            platform->openUrl(LookupURL(action, entry, lookup));
            return;
        }
        pendingInsertion = InsertionText(action, entry);
        platform->insertText(pendingInsertion, {this, variantWindow});
    });
}

void MainWindow::announceCopy(const QString &text, CopyTarget target)
{
    copyToast->showNotice(copyNotice(text, target));
}

// ---- the context menu ----

std::unique_ptr<QMenu> MainWindow::contextMenu(MenuSite site)
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setFont(uiFont(12));
    auto add = [&menu](const char *name, const QString &text, const QString &key, auto &&fn) {
        QAction *a = menu->addAction(withKey(text, key));
        a->setObjectName(QLatin1String(name));
        QObject::connect(a, &QAction::triggered, a, fn);
        return a;
    };
    const QString dbl = QStringLiteral("ダブルクリック");
    // What an insertion does on this desktop, not what it does elsewhere.
    auto inserts = [this](const QString &paste) { return InsertionEntryText(paste, platform->insertion()); };
    // The view setting: which code each cell shows over its glyph; the
    // entry names the one it switches to.
    auto addCellCodeEntry = [&] {
        menu->addSeparator();
        add("cellCode", QStringLiteral("字形ごとのコード表示 : ") + cellCodeName(nextCellCode(cellCode)),
            QStringLiteral("Ctrl+T"), [this] { setCellCode(nextCellCode(cellCode)); });
    };
    // The key opens and closes the panel; so does the entry.
    const QString infoEntry = infoPanel->isVisible() ? QStringLiteral("字形情報を閉じる") : QStringLiteral("字形情報を表示");
    if (site == MenuSite::VariantGrid) {
        add("copyGlyph", QStringLiteral("この文字をコピー"), QStringLiteral("Ctrl+C"),
            [this] { variantWindow->copyAs(TextForm::Characters); });
        add("copyGlyphReferences", QStringLiteral("&&#x…; 形式でコピー"), QStringLiteral("Ctrl+Shift+C"),
            [this] { variantWindow->copyAs(TextForm::References); });
        menu->addSeparator();
        add("insertGlyph", inserts(QStringLiteral("前のウィンドウに貼り付け")), QString(),
            [this] { actOnVariant(DoubleClickAction::InsertGlyph); });
        add("insertReferences", inserts(QStringLiteral("&&#x…; 形式で前のウィンドウに貼り付け")), QString(),
            [this] { actOnVariant(DoubleClickAction::InsertReferences); });
        menu->addSeparator();
        add("lookupUnihan", QStringLiteral("Unihan データベースで調べる"), QString(),
            [this] { actOnVariant(DoubleClickAction::Unihan); });
        add("lookupWiktionary", QStringLiteral("ウィクショナリーで調べる"), QString(),
            [this] { actOnVariant(DoubleClickAction::Wiktionary); });
        add("lookupChise", QStringLiteral("CHISE 文字ブラウザで調べる"), QString(),
            [this] { actOnVariant(DoubleClickAction::Chise); });
        menu->addSeparator();
        add("searchVariant", QStringLiteral("この文字を検索"), QStringLiteral("字形の一覧へドラッグ"), [this] {
            if (const auto k = variantWindow->grid->currentEntry()) {
                searchBox->setText(variantWindow->model().entries()[size_t(*k)].glyph);
                runSearch(SearchTrigger::Drop);
            }
        });
        add("showInfo", infoEntry, QStringLiteral("Ctrl+I"), [this] {
            infoSource = MenuSite::VariantGrid;
            toggleInfoPanel();
        });
        return menu;
    }
    add("copyGlyph", QStringLiteral("選択文字をコピー"), QStringLiteral("Ctrl+C"),
        [this] { copyCurrent(GlyphPart::Glyph, TextForm::Characters); });
    add("copyGlyphReferences", QStringLiteral("選択文字を &&#x…; 形式でコピー"), QStringLiteral("Ctrl+Shift+C"),
        [this] { copyCurrent(GlyphPart::Glyph, TextForm::References); });
    add("copyBase", QStringLiteral("基底文字をコピー"), QStringLiteral("Ctrl+B"),
        [this] { copyCurrent(GlyphPart::Base, TextForm::Characters); });
    add("copyBaseReferences", QStringLiteral("基底文字を &&#x…; 形式でコピー"), QStringLiteral("Ctrl+Shift+B"),
        [this] { copyCurrent(GlyphPart::Base, TextForm::References); });
    menu->addSeparator();
    add("insertGlyph", inserts(QStringLiteral("前のウィンドウに貼り付け")), dbl,
        [this] { actOnCurrentGlyph(DoubleClickAction::InsertGlyph); });
    add("insertBase", inserts(QStringLiteral("基底文字を前のウィンドウに貼り付け")), QStringLiteral("Ctrl+") + dbl,
        [this] { actOnCurrentGlyph(DoubleClickAction::InsertBase); });
    add("insertReferences", inserts(QStringLiteral("&&#x…; 形式で前のウィンドウに貼り付け")), QStringLiteral("Shift+") + dbl,
        [this] { actOnCurrentGlyph(DoubleClickAction::InsertReferences); });
    menu->addSeparator();
    add("lookupUnihan", QStringLiteral("Unihan データベースで調べる"), QStringLiteral("Alt+") + dbl,
        [this] { actOnCurrentGlyph(DoubleClickAction::Unihan); });
    add("lookupWiktionary", QStringLiteral("ウィクショナリーで調べる"), QStringLiteral("Alt+Shift+") + dbl,
        [this] { actOnCurrentGlyph(DoubleClickAction::Wiktionary); });
    add("lookupChise", QStringLiteral("CHISE 文字ブラウザで調べる"), QStringLiteral("Alt+Ctrl+") + dbl,
        [this] { actOnCurrentGlyph(DoubleClickAction::Chise); });
    add("openMJSearch", QStringLiteral("MJ文字情報検索サービスを開く"), QStringLiteral("左上のアイコンをクリック"),
        [this] { openMJSearch(); });
    menu->addSeparator();
    add("showVariants", QStringLiteral("異体字を表示"), QStringLiteral("Shift+Ctrl+クリック"),
        [this] { showVariantsOfCurrentGlyph(); });
    add("showInfo", infoEntry, QStringLiteral("Ctrl+I"), [this] {
        infoSource = MenuSite::GlyphGrid;
        toggleInfoPanel();
    });
    addCellCodeEntry();
    const bool hasGlyph = glyphGrid->currentEntry().has_value();
    for (QAction *a : menu->actions())
        if (!a->isSeparator() && a->objectName() != QLatin1String("openMJSearch") && a->objectName() != QLatin1String("cellCode"))
            a->setEnabled(hasGlyph || results.allSelected());
    if (!variantWindow)
        menu->findChild<QAction *>(QStringLiteral("showVariants"))->setEnabled(false);
    return menu;
}

void MainWindow::openMenu(MenuSite site, const QPoint &globalPos)
{
    QMenu *menu = contextMenu(site).release();
    menu->setObjectName(QStringLiteral("glyphMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
    if (!menu->actions().isEmpty() && menu->actions().front()->isEnabled())
        menu->setActiveAction(menu->actions().front()); // the keyboard starts at the first entry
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
    GlyphGridView *grid = fromVariants ? variantWindow->grid : glyphGrid;
    const GlyphModel &model = fromVariants ? variantWindow->model() : results;
    // The pick comes before the move: the cell picked is the one to show.
    const auto k = model.entryAt(picked) ? model.entryAt(picked) : grid->currentEntry();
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
    startHint->setText(QStringLiteral("「%1」はまだ検索していません (Enter で検索)．表示中はレコード一覧の先頭 %2 です．")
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

// ---- the sections of the settings file kept here ----

void MainWindow::loadViewSettings()
{
    const QString text = ReadSettingsText(settingsFiles.read);
    panelSettings = ReadPanelSettings(text);
    zoomSettings = ReadZoomSettings(text);
    glyphGrid->setZoomedCell(zoomSettings.glyphCell);
    infoPanel->resize(panelSettings.size);
    panelWanted = panelSettings.size;
    setCellCode(ReadCellCode(text));
    platform->setRestoreToken(ReadRestoreToken(text));
}

void MainWindow::saveRestoreToken(const QString &token)
{
    // At once: the desktop's tokens serve once, and the run may not end well.
    if (settingsFiles.write.isEmpty())
        return;
    QString error;
    if (!PrepareSettingsWrite(settingsFiles, &error)
        || !WriteSettingsText(settingsFiles.write, WriteRestoreToken(ReadSettingsText(settingsFiles.write), token), &error))
        qCWarning(lcPlatform).noquote() << "the desktop's consent is not kept:" << error;
}

void MainWindow::setCellCode(CellCode code)
{
    cellCode = code;
    const auto shown = code == CellCode::Selector ? GlyphModel::CodeLabel::Selector
                       : code == CellCode::MJCode ? GlyphModel::CodeLabel::MJCode
                                                  : GlyphModel::CodeLabel::None;
    // The glyph grid only: the variant grid's cells are too small to carry it.
    results.setCodeLabel(shown);
}

void MainWindow::saveViewSettings()
{
    panelSettings.open = infoPanel->isVisible();
    panelSettings.size = panelWanted;
    QString text = WritePanelSettings(ReadSettingsText(settingsFiles.write), panelSettings);
    text = WriteZoomSettings(text, zoomSettings);
    text = WriteCellCode(text, cellCode);
    QString error;
    if (!WriteSettingsText(settingsFiles.write, text, &error))
        lastErrorText = error; // the main section's failure has been reported already
}
