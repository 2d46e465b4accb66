// The main window's construction, layout, stay-on-top mark and events.
#include "mainwindow.h"

#include "addressdata.h"
#include "collect.h"
#include "componentpalettewindow.h"
#include "composestrip.h"
#include "copytoast.h"
#include "glyphgridview.h"
#include "handwritingpad.h"
#include "infopanel.h"
#include "labelstyle.h"
#include "platform.h"
#include "recordgrid.h"
#include "variantwindow.h"
#include "widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>

namespace {
constexpr int kClientWidth = MainWindow::kMainClientWidth;
constexpr int kClientHeight = 515;
constexpr int kPanelHeight = 45;
constexpr int kRecordWidth = 109;
// More records than the tallest window shows at once.
constexpr int kFirstRecords = 128;

// Sizes are in pixels, not points, because the widgets these fonts go into have fixed pixel
// geometry.
QFont pixelFont(const QString &family, int px)
{
    QFont f(family);
    f.setPixelSize(px);
    return f;
}
}

MainWindow::MainWindow(Options options, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      opt(std::move(options))
{
    setObjectName(QStringLiteral("mainWindow"));
    // A platform passed in the options stays the caller's and must outlive the window; one created
    // here is owned by ownPlatform. The rest of the class uses the plain pointer and need not know
    // which it is.
    if (!opt.platform)
        ownPlatform = CreatePlatform();
    platform = opt.platform ? opt.platform : ownPlatform.get();
    canStayOnTop = platform->canStayOnTop();
    if (!canStayOnTop) {
        // The state has to agree with the flag from the start, because setStayOnTop() compares
        // against it and showStayOnTopMark() draws it.
        stayingOnTop = false;
        setWindowFlag(Qt::WindowStaysOnTopHint, false); // not shown yet: nothing re-created
    }
    // One Japanese face for every caption, so that none mixes two.
    setFont(uiFont(12));
    setWindowTitle(kTitle);

    buildTopBar();
    buildHandwritingParts();
    recordGrid = new RecordGrid(records, font(), this);
    recordGrid->setObjectName(QStringLiteral("recordGrid"));
    codeLine = new QLineEdit(this);
    codeLine->setObjectName(QStringLiteral("codeLine"));
    readingLine = new QLineEdit(this);
    readingLine->setObjectName(QStringLiteral("readingLine"));
    for (QLineEdit *e : {codeLine, readingLine}) {
        e->setReadOnly(true);
        e->setFrame(false);
        // The filter gives both lines their double-click behaviour; see eventFilter().
        e->installEventFilter(this);
    }
    codeLine->setFont(pixelFont(QStringLiteral("Courier New"), 15));
    readingLine->setFont(uiFont(13));
    glyphGrid = new GlyphGridView(DropSite::GlyphGrid, this);
    glyphGrid->setObjectName(QStringLiteral("glyphGrid"));
    glyphGrid->setGlyphModel(&results);
    glyphGrid->setZoomRule(kGlyphGridZoom, recordGrid->font().family());
    glyphGrid->setDropSources({DropSite::VariantGrid});
    connectGlyphGrid();
    buildPanelParts();
    buildComponentPalette();
    buildSearchNote();
    buildComposeParts();
    // Connected before openDatabase() runs further down, so that a move made while the list opens
    // already reaches onRecordMoved(). The widgets that display a record have to exist by then
    // too.
    connect(&records, &RecordList::moved, this, &MainWindow::onRecordMoved);
    connect(&records, &RecordList::restFailed, this, [this](const QString &message) {
        warn(QStringLiteral("データベース"), QStringLiteral("レコード一覧を読み切れませんでした．\n%1").arg(message));
    });
    // Slots that read the database go through guarded(): Qt does not support an exception leaving
    // a slot and passing through its event loop.
    connect(recordGrid, &QTableView::clicked, this, [this] { guarded([this] { relocateCurrentRecord(); }); });
    connect(recordGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { guarded([&] { recordTitleClicked(section); }); });
    connect(platform, &Platform::insertionStarted, this, [this] { setStayOnTop(false); });
    connect(platform, &Platform::insertionFinished, this, [this] {
        setStayOnTop(true);
        if (variantWindow && variantWindow->isVisible())
            variantWindow->raise();
    });
    // These signals carry only a message, so the text for the notice is taken from the clipboard.
    // insertionBusy below brings its own text and does not look there.
    auto tellInsertion = [this](const QString &message) {
        CopyNotice notice = copyNotice(QGuiApplication::clipboard()->text(), CopyTarget::Clipboard);
        notice.where = message;
        copyToast->showNotice(notice);
    };
    connect(platform, &Platform::insertionImpossible, this, tellInsertion);
    connect(platform, &Platform::insertionAsking, this, tellInsertion);
    connect(platform, &Platform::insertionUnconfirmed, this, tellInsertion);
    connect(platform, &Platform::insertionBusy, this, [this](const QString &text, const QString &message) {
        CopyNotice notice = copyNotice(text, CopyTarget::Clipboard);
        notice.where = message;
        copyToast->showNotice(notice);
    });
    connect(platform, &Platform::restoreTokenChanged, this, &MainWindow::saveRestoreToken);

    // Fixing the width leaves only the height to the user. The side column changes the width later
    // through layoutSidePanes().
    setFixedWidth(kClientWidth);
    resize(kClientWidth, kClientHeight);
    openDatabase();
    // What the first paint does not need waits for it: the rest of the
    // record list, and the browser's icon (the desktop's MIME and icon
    // databases).
    glyphGrid->viewport()->installEventFilter(this);
    loadSettings();
    showStayOnTopMark();
    // Called by hand because Qt holds back the resize event of a window that has not been shown,
    // so resizeEvent() has not laid anything out yet.
    layoutChildren();
    showStartHint();
    // placement happens when the window is first shown
}

MainWindow::~MainWindow()
{
    // Covers a window destroyed without a close event; closeEvent() tests the same flag before it
    // saves.
    if (!closed)
        saveSettings();
    // The record grid's model reads the record list, a member that is gone
    // by the time QWidget deletes its children.
    delete recordGrid;
}

void MainWindow::buildTopBar()
{
    auto *bar = new TopBar(this);
    bar->setObjectName(QStringLiteral("topBar"));
    bar->setGeometry(0, 0, kClientWidth, kPanelHeight);
    bar->setToolTip(QStringLiteral("ダブルクリックで最前面表示を切り替えます"));
    connect(bar, &TopBar::doubleClicked, this, &MainWindow::toggleStayOnTop);
    mjSearchIcon = new ClickableIcon(bar);
    mjSearchIcon->setObjectName(QStringLiteral("mjSearchIcon"));
    mjSearchIcon->setGeometry(11, 6, 40, 32);
    mjSearchIcon->setAlignment(Qt::AlignCenter);
    mjSearchIcon->setCursor(Qt::PointingHandCursor);
    connect(mjSearchIcon, &ClickableIcon::clicked, this, &MainWindow::openMJSearch);
    searchBox = new SearchBox(bar);
    searchBox->setObjectName(QStringLiteral("searchBox"));
    searchBox->setGeometry(61, 7, 132, 31);
    searchBox->setFont(pixelFont(QStringLiteral("IPAmj明朝"), 21));
    searchBox->setToolTip(QStringLiteral("文字・コード (9089, U+9089)・MJ コード・画数・読み\n"
                                         "Shift: 部首 / Ctrl: 部首の文字・画数・読み\n"
                                         "Ctrl+L, F6, Ctrl+F: ここへ / Ctrl+P: 部品パレット"));
    connect(searchBox, &SearchBox::enterReleased, this,
            [this](Qt::KeyboardModifiers held) { runSearch(SearchTrigger::EnterKey, held); });
    // runSearch() is told only what triggered it, so the glyph must be in the box before the call.
    connect(searchBox, &SearchBox::glyphDropped, this, [this](const QString &glyph) {
        searchBox->setText(glyph);
        runSearch(SearchTrigger::Drop);
    });
    // Makes a button owned by the bar. Without a focus policy a click leaves the keyboard focus
    // where it was, for example in the search box.
    auto button = [bar](const char *name, const QString &caption, QRect geo, const QString &tip) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setGeometry(geo);
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(tip);
        return b;
    };
    searchButton = button("searchButton", QStringLiteral("検索"), {197, 7, 40, 32}, {});
    hentaiganaButton = button("hentaiganaButton", QStringLiteral("変体仮名"), {241, 7, 63, 32},
                              QStringLiteral("変体仮名の一覧 (0: すべて, か / 304B: その字母)"));
    copyBaseButton = button("copyBaseButton", QStringLiteral("基底文字コピー"), {357, 7, 98, 28},
                            QStringLiteral("基底文字をコピー (Ctrl+B; Shift: &#x…; 形式)"));
    copyGlyphButton = button("copyGlyphButton", QStringLiteral("選択文字コピー"), {456, 7, 91, 28},
                             QStringLiteral("選択した字形をコピー (Ctrl+C; Shift: &#x…; 形式)"));
    connect(searchButton, &QToolButton::clicked, this, [this] { runSearch(SearchTrigger::SearchButton); });
    connect(hentaiganaButton, &QToolButton::clicked, this, &MainWindow::listHentaigana);
    connect(copyBaseButton, &QToolButton::clicked, this, &MainWindow::copyBase);
    connect(copyGlyphButton, &QToolButton::clicked, this, &MainWindow::copyGlyph);
    // Shown in both states, so that the way back on is always in sight.
    stayOnTopMark = new QToolButton(bar);
    stayOnTopMark->setObjectName(QStringLiteral("stayOnTopMark"));
    stayOnTopMark->setGeometry(306, 9, 50, 24);
    stayOnTopMark->setText(QStringLiteral("最前面"));
    // A checkable button flips itself on a click, before the slot runs. toggleStayOnTop() then
    // calls showStayOnTopMark(), which sets the check from the window's state, so the two cannot
    // drift apart.
    stayOnTopMark->setCheckable(true);
    stayOnTopMark->setAutoRaise(true);
    // Reachable with the Tab key, while a mouse click does not take the focus from the search box.
    stayOnTopMark->setFocusPolicy(Qt::TabFocus);
    stayOnTopMark->setAccessibleName(QStringLiteral("最前面に表示"));
    connect(stayOnTopMark, &QToolButton::clicked, this, &MainWindow::toggleStayOnTop);
}

void MainWindow::openDatabase()
{
    // Made absolute at once, so the path no longer depends on the working folder. An empty option
    // means the default name in that folder.
    const QString path = opt.databasePath.isEmpty() ? QDir::current().absoluteFilePath(QStringLiteral("IPAmj.db3"))
                                                    : QFileInfo(opt.databasePath).absoluteFilePath();
    // Opening the record list shows its first record's family.
    try {
        data.open(path);
        // A screen full of records now, the rest once the window is painted.
        if (auto first = RecordList::loadFirst(data.database(), RecordOrder::CodePoint, kFirstRecords))
            records.open(std::move(*first));
        else
            records.open(RecordOrder::CodePoint);
        tellIfOutdated();
    } catch (const DbError &e) {
        // A failed open leaves a usable but empty window: the database is closed, which also keeps
        // eventFilter() from loading the rest, and the copy buttons are disabled.
        data.close();
        copyBaseButton->setEnabled(false);
        copyGlyphButton->setEnabled(false);
        const QString msg = QStringLiteral("データベースを開けませんでした．\n%1").arg(e.message());
        lastErrorText = msg;
        if (opt.showErrors)
            QTimer::singleShot(0, this, [this, msg] { warn(QStringLiteral("データベース"), msg); });
    }
}

// An older database still does everything it did; say once which searches
// and details need a rebuilt one, without stopping the user.
void MainWindow::tellIfOutdated()
{
    // Called inside the try block of openDatabase(), so a DbError raised here ends like a failed
    // open.
    const QString notice = outdatedDatabaseNotice(data.database());
    if (!notice.isEmpty())
        tellOnce(QStringLiteral("データベース"), notice);
}

void MainWindow::tellOnce(const QString &title, const QString &text)
{
    // The text goes to stderr and lastNoticeText even when dialogs are switched off, so the notice
    // can still be found without a box.
    std::fprintf(stderr, "%s\n", qPrintable(text));
    lastNoticeText = text;
    if (!opt.showErrors)
        return;
    auto *box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    // The box is the timer's context object: if it is deleted with the window first, the call is
    // dropped.
    QTimer::singleShot(0, box, &QMessageBox::show);
}

// Places the children from the top down and gives the glyph grid what remains. With no strip, pad
// or note and a height of 515, the record grid starts at 45 and is 470 high, the two lines sit at
// 45 and 68, and the glyph grid starts at 91 and is 424 high. Widths come from kClientWidth, not
// width(), so an open side column does not stretch the main part.
void MainWindow::layoutChildren()
{
    // The open handwriting pad takes the window's foot, under both lists.
    const int pad = handwritingStrip();
    const int h = height() - pad;
    if (pad)
        handwritingPad->setGeometry(0, h, kClientWidth, pad);
    // The open composing line takes a strip under the top bar.
    const int line = composeStripHeight();
    if (line)
        composeStrip->setGeometry(0, kPanelHeight, kClientWidth, line);
    const int top = kPanelHeight + line;
    recordGrid->setGeometry(0, top, kRecordWidth, h - top);
    const int w = kClientWidth - kRecordWidth;
    codeLine->setGeometry(kRecordWidth, top, w, 23);
    readingLine->setGeometry(kRecordWidth, top + 23, w, 23);
    // The note over the grid takes a line of its own while it says something.
    const int note = searchNote && !searchNote->isHidden() ? searchNote->sizeHint().height() : 0;
    if (note)
        searchNote->setGeometry(kRecordWidth, top + 46, w, note);
    glyphGrid->setGeometry(kRecordWidth, top + 46 + note, w, h - top - 46 - note);
    if (!startHint->isHidden())
        placeStartHint();
    if (paneColumn && !paneColumn->isHidden())
        paneColumn->setGeometry(kMainClientWidth, 0, paneColumn->width(), height());
    // The lowest open pane in the column is stretched to its foot. A panel at y 200 in a window
    // 515 high becomes 315 high; the palette gets this only while the panel is hidden.
    if (paneColumn && !paneColumn->isHidden() && !infoPanel->isHidden())
        infoPanel->setGeometry(0, infoPanel->y(), paneColumn->width(), height() - infoPanel->y());
    if (paneColumn && !paneColumn->isHidden() && paletteWindow && !paletteWindow->isHidden() && infoPanel->isHidden())
        paletteWindow->setGeometry(0, paletteWindow->y(), paneColumn->width(), height() - paletteWindow->y());
}

void MainWindow::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    layoutChildren();
    // A taller window (the handwriting pad, the lower edge) may reach the palette below it.
    placeComponentPalette();
}

void MainWindow::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    dockVariantWindow();
    // The panel follows, as the variant window does.
    if (infoPanel->isVisible())
        placeInfoPanel();
    placeComponentPalette();
}

void MainWindow::dockVariantWindow()
{
    // The frame is asked of the platform, so docking lines up with the outer edge, title bar
    // included, not with the client area.
    if (variantWindow)
        variantWindow->dockTo(platform->frameGeometry(this));
}

void MainWindow::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // The width is fixed and the height is the user's: a window manager that
    // maximises anyway (a title-bar double-click) is undone at once.
    if (e->type() == QEvent::WindowStateChange && (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        QTimer::singleShot(0, this, [this] {
            // Tested again because the state may have changed before the timer fires. Only the two
            // bits are cleared, so a minimised window stays minimised.
            if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
                setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        });
}

bool MainWindow::event(QEvent *e)
{
    // Leaving the program hides the variant window unless we stay on top.
    if (e->type() == QEvent::WindowDeactivate)
        QTimer::singleShot(0, this, [this] {
            if (!QApplication::activeWindow() && !stayingOnTop && variantWindow)
                variantWindow->hide();
        });
    return QWidget::event(e);
}

bool MainWindow::eventFilter(QObject *o, QEvent *e)
{
    // The filter removes itself, so this happens once. Returning false lets the paint go ahead,
    // and the timer runs the slower work after it; firstPainted() is emitted last, when the icon
    // is in place.
    if (e->type() == QEvent::Paint && o == glyphGrid->viewport()) {
        o->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            if (data.isOpen())
                records.loadRest(data.database().path());
            showBrowserIcon();
            emit firstPainted();
        });
        return false;
    }
    // A pane shown or hidden: the column and the window's width follow.
    if (paneColumn && (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent)
        && (o == infoPanel || o == variantWindow || o == paletteWindow)) {
        // Deferred so that the pane has finished showing or hiding before the column is measured.
        QTimer::singleShot(0, this, [this] { layoutSidePanes(); });
        return false;
    }
    if (paneColumn && o == infoPanel)
        return false; // its size is the column's, not the user's
    if (e->type() == QEvent::Resize && o == infoPanel && infoPanel->isVisible()) {
        const QSize now = static_cast<QResizeEvent *>(e)->size();
        // A size equal to panelAsked is the one the program requested; any other is taken as the
        // user's and remembered as the wanted size.
        if (now != panelAsked)
            panelWanted = now;
        return false;
    }
    // Qt would select one word on a double-click. Returning true stops that, so the selection of
    // the whole line stands.
    if (e->type() == QEvent::MouseButtonDblClick && (o == codeLine || o == readingLine)) {
        static_cast<QLineEdit *>(o)->selectAll();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    // Saved before the side windows are closed, while they are still as the user left them.
    if (!closed)
        saveSettings();
    if (variantWindow)
        variantWindow->close();
    infoPanel->close();
    e->accept();
}

void MainWindow::toggleStayOnTop()
{
    if (!canStayOnTop)
        return;
    stayingOnTop = !stayingOnTop;
    // Changing the flag through QWidget hides a window that is already shown, and it would have to
    // be shown again. Once a native window exists the flag is set on its QWindow, which avoids
    // that.
    if (QWindow *w = windowHandle())
        w->setFlag(Qt::WindowStaysOnTopHint, stayingOnTop);
    else
        setWindowFlag(Qt::WindowStaysOnTopHint, stayingOnTop);
    showStayOnTopMark();
}

void MainWindow::setStayOnTop(bool on)
{
    // Asking for the current state does nothing, so the insertion signals may repeat. Where
    // staying on top is impossible toggleStayOnTop() returns without a change.
    if (stayingOnTop != on)
        toggleStayOnTop();
}

void MainWindow::showStayOnTopMark()
{
    // Setting the check from code must not be announced as a toggle by the user.
    const QSignalBlocker quiet(stayOnTopMark);
    if (!canStayOnTop) {
        stayOnTopMark->setChecked(false);
        stayOnTopMark->setEnabled(false);
        const QString why =
            QStringLiteral("このデスクトップでは最前面表示にできません（ウィンドウの重なりはデスクトップが決めます）");
        stayOnTopMark->setToolTip(why);
        stayOnTopMark->parentWidget()->setToolTip(why); // the bar's double-click does nothing either
        return;
    }
    stayOnTopMark->setChecked(stayingOnTop);
    // The strike-out shows the off state in the caption itself, not only in the button's relief.
    QFont f = stayOnTopMark->font();
    f.setStrikeOut(!stayingOnTop);
    stayOnTopMark->setFont(f);
    stayOnTopMark->setToolTip(stayingOnTop ? QStringLiteral("常に手前に表示中．\nクリック (または上部の空きをダブルクリック) で解除")
                                           : QStringLiteral("最前面表示は解除されています．\nクリック (または上部の空きをダブルクリック) で最前面に戻します"));
}

void MainWindow::bringForward(const QString &activationToken)
{
    // show() alone leaves a minimised window minimised, so it is restored first. The activation
    // comes last, when there is a visible window to bring forward.
    if (isMinimized())
        showNormal();
    show();
    platform->activate(this, activationToken);
}

QPixmap NeutralWebIcon(int side, const QPalette &palette)
{
    // The theme's icon for the web where there is one; otherwise a globe.
    for (const char *name : {"applications-internet", "web-browser", "internet-web-browser"}) {
        const QIcon themed = QIcon::fromTheme(QLatin1String(name));
        if (!themed.isNull())
            return themed.pixmap(side, side);
    }
    QPixmap globe(side, side);
    globe.fill(Qt::transparent);
    QPainter p(&globe);
    p.setRenderHint(QPainter::Antialiasing);
    // The line grows with the icon but never gets thinner than one pixel: 2 at side 32, 1 at side
    // 16 and below.
    p.setPen(QPen(palette.color(QPalette::WindowText), qMax(1.0, side / 16.0)));
    const QRectF r = QRectF(globe.rect()).adjusted(side * 0.1, side * 0.1, -side * 0.1, -side * 0.1);
    p.drawEllipse(r);
    p.drawEllipse(r.adjusted(r.width() * 0.3, 0, -r.width() * 0.3, 0));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    // At a quarter of the height the circle begins about 0.067 of its width in from the side, so
    // an inset of 0.08 keeps the line just inside the outline.
    p.drawLine(QPointF(r.left() + r.width() * 0.08, r.top() + r.height() * 0.25),
               QPointF(r.right() - r.width() * 0.08, r.top() + r.height() * 0.25));
    p.drawLine(QPointF(r.left() + r.width() * 0.08, r.bottom() - r.height() * 0.25),
               QPointF(r.right() - r.width() * 0.08, r.bottom() - r.height() * 0.25));
    return globe;
}

void MainWindow::showBrowserIcon()
{
    const QIcon icon = platform->browserIcon();
    mjSearchIcon->setPixmap(icon.isNull() ? NeutralWebIcon(32, palette()) : icon.pixmap(32, 32));
}

// The page opened follows the saved lookup, not what is being typed in the search box.
void MainWindow::openMJSearch() { platform->openUrl(MJSearchURL(saved.lookup)); }

void MainWindow::warn(const QString &title, const QString &text)
{
    // Recorded even when dialogs are off. The box is modal: the call returns only after the user
    // has dismissed it.
    lastErrorText = text;
    if (opt.showErrors)
        QMessageBox::warning(this, title, text);
}

void MainWindow::guarded(const std::function<void()> &fn)
{
    // Only DbError is caught; anything else passes through. fn runs before this returns, so
    // callers may capture their locals by reference, as the section click does.
    try {
        fn();
    } catch (const DbError &e) {
        // A damaged or changed file says so, with the way back.
        warn(QStringLiteral("データベース"), data.database().describe(e));
    }
}
