/*
 * Runs the main window: a search box, a list of records and a grid with the glyphs that belong to
 * the current record. FormCreate wires the callbacks before it opens the record query, because a
 * scroll of FDQuery1 runs FDQuery1AfterScroll, which refills GlyphList and the grid together. An
 * entry's index in GlyphList and its cell are tied by row-by-row order, and selecting, labelling
 * and copying rely on that. Handlers wrapped in guarded turn database and code errors into a
 * warning. FormClose saves the settings, from the close event or else from the destructor.
 */
#include "glyvantform.h"

#include "browser.h"
#include "framemove.h"
#include "glyphgrid.h"
#include "glyphgridview.h"
#include "recordlistmodel.h"
#include "refill.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QRawFont>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "itaijilistform.h"
#include "paster.h"

namespace {
constexpr int kClientWidth = 561;
constexpr int kClientHeight = 515;
constexpr int kPanelHeight = 45;
constexpr int kRecordWidth = 109;
constexpr int kMinHeight = 200;

QFont pixelFont(const QString &family, int px)
{
    QFont f(family);
    f.setPixelSize(px);
    return f;
}

// The record grid draws its glyphs through the variation-aware painter.
class RecordGlyphDelegate : public QStyledItemDelegate {
public:
    RecordGlyphDelegate(const QFont &font, QObject *parent) : QStyledItemDelegate(parent), painter(font) {}
    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &idx) const override
    {
        const bool sel = opt.state & QStyle::State_Selected;
        const QPalette &pal = opt.palette;
        // The base class is not called, so the background has to be filled here. Naming the Active
        // colour group keeps the selected row in its strong colours when the window loses the
        // focus.
        p->fillRect(opt.rect, sel ? pal.color(QPalette::Active, QPalette::Highlight) : pal.color(QPalette::Base));
        painter.draw(*p, opt.rect, idx.data().toString(),
                     sel ? pal.color(QPalette::Active, QPalette::HighlightedText) : pal.color(QPalette::Text));
    }

private:
    GlyphPainter painter;
};
}

namespace {
// Qt reports the main key as Key_Return and the one on the keypad as Key_Enter.
bool isEnter(const QKeyEvent *e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }
}

void SearchEdit::inputMethodEvent(QInputMethodEvent *e)
{
    // An input method takes the press of the Enter that commits a composition.
    if (!pending.isEmpty() && !e->commitString().isEmpty())
        enterPressedHere = true;
    // Updated only after the test above, which needs the text composed before this event. The
    // preedit string is empty once a composition ends, so the shared flag is true just while one
    // is going on.
    pending = e->preeditString();
    if (imeFlag)
        *imeFlag = !pending.isEmpty();
    QLineEdit::inputMethodEvent(e);
}

void SearchEdit::keyPressEvent(QKeyEvent *e)
{
    // Repeats are left out here and on release, so an Enter held down counts as one press.
    if (isEnter(e) && !e->isAutoRepeat())
        enterPressedHere = true;
    QLineEdit::keyPressEvent(e);
}

void SearchEdit::keyReleaseEvent(QKeyEvent *e)
{
    QLineEdit::keyReleaseEvent(e);
    if (isEnter(e) && !e->isAutoRepeat()) {
        // The mark is used up by the release, so one press lets one release through to keyUp. An
        // Enter pressed in another window, such as a message box that closed on the press, arrives
        // as a release alone and stops here. Keys other than Enter are passed on without this
        // test.
        const bool pressedHere = std::exchange(enterPressedHere, false);
        if (!pressedHere)
            return;
    }
    if (keyUp)
        keyUp(e);
}

void SearchEdit::focusOutEvent(QFocusEvent *e)
{
    // A message box took the focus: the Enter that closes it is its own.
    enterPressedHere = false;
    QLineEdit::focusOutEvent(e);
}

void SearchEdit::dragEnterEvent(QDragEnterEvent *e) { GlyphGridView::acceptFrom(e, acceptDrop); }

void SearchEdit::dragMoveEvent(QDragMoveEvent *e) { GlyphGridView::acceptFrom(e, acceptDrop); }

void SearchEdit::dropEvent(QDropEvent *e)
{
    // The target names itself in the drag's mime data, which Qt hands out as const, hence the
    // cast.
    const_cast<QMimeData *>(e->mimeData())->setData(QString::fromLatin1(GlyphGridView::kMimeTarget), "searchbox");
    if (GlyphGridView::acceptFrom(e, acceptDrop) && dropped)
        dropped(e->mimeData()->text());
}

void TopPanel::mouseDoubleClickEvent(QMouseEvent *e)
{
    // A double click that a child does not take travels up to the panel; childAt keeps those on
    // the image or the buttons from counting.
    if (e->button() == Qt::LeftButton && !childAt(e->position().toPoint()) && doubleClicked)
        doubleClicked();
}

void ClickableImage::mouseReleaseEvent(QMouseEvent *e)
{
    // A press that is dragged off the image and let go elsewhere does not count as a click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && clicked)
        clicked();
}

// Makes the child widgets by hand and then calls FormCreate, which needs them all to exist. The
// window flags name the wanted parts of the title bar one by one, so no minimise or maximise
// button is asked for.
TGlyvantForm::TGlyvantForm(Options options, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      opt(std::move(options))
{
    setObjectName(QStringLiteral("GlyvantForm"));
    // The keyboard state and the opening of addresses can be replaced through the options. The
    // defaults are filled in before any handler is wired, so handlers call both without a test.
    if (!opt.keyboard)
        opt.keyboard = SystemKeyboardState();
    if (!opt.openUrl)
        opt.openUrl = [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); };
    setFont(pixelFont(QStringLiteral("Tahoma"), 11));

    auto *panel1 = new TopPanel(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setGeometry(0, 0, kClientWidth, kPanelHeight);
    panel1->doubleClicked = [this] { ToggleStayOnTop(); };
    panel1->setToolTip(QStringLiteral("ダブルクリックで最前面表示を切り替えます"));
    Image1 = new ClickableImage(panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(11, 6, 40, 32);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->clicked = [this] { Image1Click(); };
    Edit_Search = new SearchEdit(panel1);
    Edit_Search->setObjectName(QStringLiteral("Edit_Search"));
    Edit_Search->setGeometry(61, 7, 132, 31);
    Edit_Search->setFont(pixelFont(QStringLiteral("IPAmj明朝"), 21));
    // The edit writes FImeFlag through this pointer, so the form knows of a running composition
    // without asking.
    Edit_Search->imeFlag = &FImeFlag;
    Edit_Search->keyUp = [this](QKeyEvent *e) { Edit_SearchKeyUp(e); };
    Edit_Search->acceptDrop = [](const QString &from) { return from == QLatin1String("glyphgrid") || from == QLatin1String("variantgrid"); };
    // A glyph dropped here is searched at once. The nullptr stands where a press of the button
    // passes Btn_Search.
    Edit_Search->dropped = [this](const QString &text) {
        Edit_Search->setText(text);
        Btn_SearchClick(nullptr);
    };
    auto button = [panel1](const char *name, const QString &caption, QRect geo) {
        auto *b = new QToolButton(panel1);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setGeometry(geo);
        b->setAutoRaise(false);
        // Without this a click on a button would take the focus away from the search box or the
        // grid.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    Btn_Search = button("Btn_Search", QStringLiteral("検索"), {197, 7, 40, 32});
    Btn_HenKana = button("Btn_HenKana", QStringLiteral("変体仮名"), {241, 7, 63, 32});
    Btn_Copyucs = button("Btn_Copyucs", QStringLiteral("基底文字コピー"), {357, 7, 98, 28});
    Btn_Copyucsivs = button("Btn_Copyucsivs", QStringLiteral("選択文字コピー"), {456, 7, 91, 28});
    Edit_Search->setToolTip(QStringLiteral("文字・コード (9089, U+9089)・MJ コード・画数・読み\n"
                                           "Shift: 部首 / Ctrl: 部首の文字・画数・読み"));
    Btn_HenKana->setToolTip(QStringLiteral("変体仮名の一覧 (0: すべて, か / 304B: その字母)"));
    Btn_Copyucs->setToolTip(QStringLiteral("基底文字をコピー (Shift: &#x…; 形式)"));
    Btn_Copyucsivs->setToolTip(QStringLiteral("選択した字形をコピー (Shift: &#x…; 形式)"));
    connect(Btn_Search, &QToolButton::clicked, this, [this] { Btn_SearchClick(Btn_Search); });
    connect(Btn_HenKana, &QToolButton::clicked, this, [this] { Btn_HenKanaClick(Btn_HenKana); });
    connect(Btn_Copyucs, &QToolButton::clicked, this, [this] { Btn_CopyucsClick(); });
    connect(Btn_Copyucsivs, &QToolButton::clicked, this, [this] { Btn_CopyucsivsClick(); });
    TopMark = new QLabel(panel1);
    TopMark->setObjectName(QStringLiteral("TopMark"));
    TopMark->setGeometry(308, 12, 46, 20);
    TopMark->setAlignment(Qt::AlignCenter);
    // The mark lets the mouse through and childAt skips it, so a double click on it reaches the
    // panel and toggles like one beside it.
    TopMark->setAttribute(Qt::WA_TransparentForMouseEvents);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Edit_ucsivs = new QLineEdit(this);
    Edit_ucsivs->setObjectName(QStringLiteral("Edit_ucsivs"));
    Edit_Yomikana = new QLineEdit(this);
    Edit_Yomikana->setObjectName(QStringLiteral("Edit_Yomikana"));
    for (QLineEdit *e : {Edit_ucsivs, Edit_Yomikana}) {
        e->setReadOnly(true);
        e->setFrame(false);
        e->installEventFilter(this);
    }
    Edit_ucsivs->setFont(pixelFont(QStringLiteral("Courier New"), 15));
    Edit_Yomikana->setFont(pixelFont(QStringLiteral("Meiryo UI"), 13));
    StringGrid1 = new GlyphGridView(QStringLiteral("glyphgrid"), this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));

    // Only the height can change from here on, which is why layoutChildren takes kClientWidth as
    // given.
    setFixedWidth(kClientWidth);
    resize(kClientWidth, kClientHeight);
    FormCreate();
}

// The exact text matters: FormCreate compares it with the one a preloaded snapshot was read with.
// The table name is joined in because SQL parameters stand for values and not for names.
QString TGlyvantForm::CodePointOrderSql(const QString &table)
{
    return QStringLiteral("select * from ") + table + QStringLiteral(" order by ucsnum, ivs ");
}

TGlyvantForm::~TGlyvantForm()
{
    // A form destroyed without having been closed still saves its settings here; after a normal
    // close FClosed prevents a second save.
    if (!FClosed)
        FormClose();
}

void TGlyvantForm::FormCreate()
{
    // 1-2: title
    FFormCaption = QStringLiteral("Glyvant");
    setWindowTitle(FFormCaption);
    // 3: the lists exist before the first refill
    GlyphList.clear();
    VariantList.clear();
    // 4: the record list
    QFont recordFont(QStringLiteral("IPAmj明朝"));
    recordFont.setPointSize(32);
    DBGrid1->setFont(recordFont);
    DBGrid1->setItemDelegate(new RecordGlyphDelegate(recordFont, DBGrid1));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setFocusPolicy(Qt::ClickFocus);
    DBGrid1->setTabKeyNavigation(false);
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBGrid1->horizontalHeader()->setFont(font());
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(true);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(recordFont).height() + 4);
    DBGrid1->verticalHeader()->setFont(font());
    DBGrid1->verticalHeader()->setFixedWidth(14);
    DBGrid1->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // 5-6: the glyph grid
    FGridColCnt = 5;
    StringGrid1->setGlyphFont(FontWithCellHeight(DBGrid1->font().family(), 85));
    StringGrid1->setCellSize(82);
    StringGrid1->shape(5, FGridColCnt);
    StringGrid1->selectCell = [this](int c, int r) { return StringGrid1SelectCell(c, r); };
    // With everything selected each cell that holds a glyph is lit, otherwise only the current
    // one. Cells after the last entry stay plain: with 7 entries in five columns, column 2 of row
    // 1 has index 7 and is refused.
    StringGrid1->highlighted = [this](int c, int r) {
        const int k = GlyphIndex(c, r, StringGrid1->columnCount());
        const bool glyph = !StringGrid1->cellText(c, r).isEmpty() && k < int(GlyphList.size());
        if (FSelectedAll)
            return glyph;
        return glyph && c == StringGrid1->currentColumn() && r == StringGrid1->currentRow();
    };
    StringGrid1->label = [this](int c, int r) -> std::optional<QString> {
        const int k = GlyphIndex(c, r, StringGrid1->columnCount());
        if (k >= int(GlyphList.size()) || StringGrid1->cellText(c, r).isEmpty())
            return std::nullopt;
        return GlyphLabel(GlyphList[size_t(k)]);
    };
    StringGrid1->keyDown = [this](QKeyEvent *e) { StringGrid1KeyDown(e); };
    StringGrid1->clicked = [this] { StringGrid1Click(true); };
    StringGrid1->doubleClicked = [this] { StringGrid1DblClick(); };
    StringGrid1->acceptDrop = [](const QString &from) { return from == QLatin1String("variantgrid"); };
    StringGrid1->dropped = [this](const QString &, const QString &text) {
        Edit_Search->setText(text);
        Btn_SearchClick(nullptr);
    };
    // A glyph dropped on the variant grid lists its variants there; false skips the keys that a
    // click has to be held with.
    StringGrid1->dragEnded = [this](const QString &target) {
        if (target == QLatin1String("variantgrid"))
            StringGrid1Click(false);
    };
    // 7: the record grid shows the record list
    recordModel = std::make_unique<RecordListModel>(&FDQuery1);
    DBGrid1->setModel(recordModel.get());
    DBGrid1->setColumnWidth(0, 75);
    FDQuery1.displayChanged = [this] { recordModel->reset(); };
    FDQuery1.currentRowChanged = [this](int row) {
        const QModelIndex idx = recordModel->index(row, 0);
        if (DBGrid1->currentIndex() != idx) {
            // Here the query leads and the view follows. Unblocked, setCurrentIndex would come
            // back as currentRowChanged and call setCurrent once more. The view hears nothing of
            // the change either, so the scrolling and the repaint of the header are asked for
            // below.
            const QSignalBlocker b(DBGrid1->selectionModel());
            DBGrid1->setCurrentIndex(idx);
            DBGrid1->selectionModel()->select(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        DBGrid1->scrollTo(idx);
        DBGrid1->verticalHeader()->viewport()->update();
    };
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &now) {
                if (now.isValid())
                    guarded([&] { FDQuery1.setCurrent(now.row()); });
                DBGrid1->verticalHeader()->viewport()->update();
            });
    connect(DBGrid1, &QTableView::clicked, this, [this] { guarded([this] { DBGrid1CellClick(); }); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { guarded([&] { DBGrid1TitleClick(section); }); });
    FDQuery1.afterScroll = [this] { FDQuery1AfterScroll(); };
    // 8: the database in the working directory
    FDBFileName = opt.databasePath.isEmpty() ? QDir::current().absoluteFilePath(QStringLiteral("IPAmj.db3"))
                                             : QFileInfo(opt.databasePath).absoluteFilePath();
    FTableName = QStringLiteral("mj");
    // 9-11: connect and open the record list; its first refill fills the grid
    FDQuery1.setDatabase(&FDConnection1);
    FDQuery2.setDatabase(&FDConnection1);
    // Three queries share the connection: the first holds the records, the second the glyphs of
    // the grid, and the third serves side lookups. Those happen while FDQuery2 is being walked row
    // by row, so they must not run on it.
    FDQuery3.setDatabase(&FDConnection1);
    try {
        FDConnection1.open(FDBFileName);
        const QString sql = CodePointOrderSql(FTableName);
        FDQuery1.setSql(sql);
        if (opt.preloadedRecords) {
            // The loader is taken out of the options as it is called, so it runs once and what it
            // captured is released. Its snapshot is used only when it was read with the very SQL
            // set above; otherwise the records are read afresh.
            RecordList::Snapshot loaded = std::exchange(opt.preloadedRecords, nullptr)();
            if (loaded.sql == sql)
                FDQuery1.open(std::move(loaded));
            else
                FDQuery1.open();
        } else {
            FDQuery1.open();
        }
    } catch (const DbError &e) {
        // A failed open does not stop the form from being built; it goes on without records and
        // with copying turned off. The message waits for the event loop, since a modal box here
        // would hold up the constructor before the window is shown.
        FDConnection1.close();
        setCopyButtons(false);
        const QString msg = QStringLiteral("データベースを開けませんでした．\n%1").arg(e.message());
        FLastError = msg;
        if (opt.showErrors)
            QTimer::singleShot(0, this, [this, msg] { warn(QStringLiteral("データベース"), msg); });
    }
    // 12-14
    FSortOder = 1;
    ShowBrowserIcon();
    // 15-17: settings
    const SettingsFiles files = opt.settingsPath.isEmpty()
                                    ? ChooseSettingsFiles(QCoreApplication::applicationFilePath(),
                                                          QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                                    : SettingsFiles{opt.settingsPath, opt.settingsPath};
    FIniFilePath = files.write;
    FIniReadPath = files.read;
    FSettings = LoadWindowSettings(FIniReadPath, y());
    LoadLookupBases(FIniReadPath, opt.lookup);
    // A saved geometry may come from another screen, or be no geometry at
    // all: never one that loses the window or overflows.
    const QRect fitted = FitFrame(FSettings.Left, FSettings.Top, kClientWidth, FSettings.Height, availableAreas(), kMinHeight);
    // The height is corrected in any case, the corner only when one was saved; without one,
    // placement centres the window.
    FSettings.Height = fitted.height();
    if (FSettings.SavedPosition) {
        FSettings.Left = fitted.left();
        FSettings.Top = fitted.top();
    }
    resize(kClientWidth, FSettings.Height);
    Edit_Search->setText(FSettings.Text);
    // 18: placement happens when the window is first shown
    showTopMark();
    // A hidden widget gets its resize event only when it is shown, so the children are laid out
    // here directly.
    layoutChildren();
}

QList<QRect> TGlyvantForm::availableAreas()
{
    QList<QRect> areas;
    for (const QScreen *s : QGuiApplication::screens())
        areas << s->availableGeometry();
    return areas;
}

// Gives the top left corner for a frame of the given size. A saved corner is fitted again to the
// screens present now, using the frame's actual width. Otherwise the window is centred but kept
// out of a bar at the left or top: with screen and work area of 1920 by 1080 at 0, 0, a frame of
// 561 by 515 goes to 679, 282.
QPoint TGlyvantForm::placement(QSize frame) const
{
    if (FSettings.SavedPosition)
        return FitFrame(FSettings.Left, FSettings.Top, frame.width(), FSettings.Height, availableAreas(), kMinHeight).topLeft();
    const QRect avail = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect scr = screen() ? screen()->geometry() : avail;
    return {qMax(avail.left(), (scr.width() - frame.width()) / 2), qMax(avail.top(), (scr.height() - frame.height()) / 2)};
}

void TGlyvantForm::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (FPlaced)
        return;
    // Show events come again whenever the window was hidden and reappears; from the second on it
    // stays where the user left it.
    FPlaced = true;
    move(placement(QSize(width(), FSettings.Height)));
    // The saved height is the outer height and the saved corner the frame's;
    // the frame is known only once the window manager has framed the window.
    for (int ms : {50, 250, 700})
        QTimer::singleShot(ms, this, [this] {
            // The first try that finds a believable frame, 1 to 199 pixels higher than the client
            // area, does the work, and the later ones end here.
            if (FFramed)
                return;
            const QRect frame = FrameGeometry(this);
            const int extra = frame.height() - height();
            if (extra <= 0 || extra >= 200)
                return; // not framed yet
            FFramed = true;
            // resize takes the client height while the saved one is the outer height: 545 saved
            // with 30 of title bar and borders gives a client height of 515.
            if (FSettings.Height - extra != height())
                resize(width(), qMax(kMinHeight, FSettings.Height - extra));
            const QPoint target = placement(QSize(frame.width(), FSettings.Height));
            if (frame.topLeft() != target)
                MoveFrameTo(this, target);
            // Changing the height alone raises no move event, so the docked window is told here.
            WMMove();
        });
}

// The list fills the left side below the panel; the two text lines of 23 pixels and the grid share
// the rest. At a height of 515 the grid starts at 45 + 46 = 91 and gets 424.
void TGlyvantForm::layoutChildren()
{
    const int h = height();
    DBGrid1->setGeometry(0, kPanelHeight, kRecordWidth, h - kPanelHeight);
    const int w = kClientWidth - kRecordWidth;
    Edit_ucsivs->setGeometry(kRecordWidth, kPanelHeight, w, 23);
    Edit_Yomikana->setGeometry(kRecordWidth, kPanelHeight + 23, w, 23);
    StringGrid1->setGeometry(kRecordWidth, kPanelHeight + 46, w, h - kPanelHeight - 46);
}

void TGlyvantForm::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    layoutChildren();
}

void TGlyvantForm::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    WMMove();
}

void TGlyvantForm::WMMove()
{
    if (ItaijiListForm)
        ItaijiListForm->dockTo(FrameGeometry(this));
}

bool TGlyvantForm::event(QEvent *e)
{
    // A window is also deactivated when another window of this program takes over, and at that
    // moment the new active one may not be known yet. The question is therefore put off to the
    // next turn of the event loop, and only when no window of the program is active does it count
    // as leaving.
    if (e->type() == QEvent::WindowDeactivate)
        QTimer::singleShot(0, this, [this] {
            if (!QApplication::activeWindow())
                ApplicationEvents1Deactivate();
        });
    return QWidget::event(e);
}

bool TGlyvantForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick && (o == Edit_ucsivs || o == Edit_Yomikana)) {
        // Returning true keeps the event from QLineEdit, whose own double click would select just
        // the word under the mouse.
        Edit_ucsivsDblClick(static_cast<QLineEdit *>(o));
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void TGlyvantForm::ApplicationEvents1Deactivate()
{
    // While the form stays on top, the variant window stays up beside other programs too.
    if (!FStayOnTop && ItaijiListForm)
        ItaijiListForm->hide();
}

void TGlyvantForm::closeEvent(QCloseEvent *e)
{
    if (!FClosed)
        FormClose();
    if (ItaijiListForm)
        ItaijiListForm->close();
    e->accept();
}

// Takes the outer frame, the same measure that showEvent subtracts the title bar from. With the
// client height saved instead, the window would shrink by its title bar on each run.
WindowSettings TGlyvantForm::currentSettings() const
{
    WindowSettings s;
    const QRect frame = FrameGeometry(const_cast<TGlyvantForm *>(this));
    s.Left = frame.left();
    s.Top = frame.top();
    s.Height = frame.height();
    s.Text = Edit_Search->text();
    return s;
}

void TGlyvantForm::FormClose()
{
    // Set first, so that a close arriving while the message box below is open does not save again.
    FClosed = true;
    GlyphList.clear();
    VariantList.clear();
    // The queries are closed before the connection they run on.
    FDQuery1.close();
    FDQuery2.close();
    FDQuery3.close();
    FDConnection1.close();
    QString error;
    // The user's own folder is created when missing; a path given by the
    // caller is taken as it is.
    const bool ready = !opt.settingsPath.isEmpty() || PrepareSettingsWrite({FIniReadPath, FIniFilePath}, &error);
    // When the preparation fails no save is tried, so the error text comes from the step that
    // failed.
    if (!ready || !SaveWindowSettings(FIniFilePath, currentSettings(), &error)) {
        const QString msg = QStringLiteral("設定ファイル %1 に書き込めませんでした．\n%2").arg(FIniFilePath, error);
        FLastError = msg;
        if (opt.showErrors)
            QMessageBox::warning(this, QStringLiteral("設定の保存"), msg);
    }
}

void TGlyvantForm::ToggleStayOnTop()
{
    FStayOnTop = !FStayOnTop;
    // Setting the flag on the native window changes it in place, whereas setWindowFlag on a widget
    // hides it until it is shown again. The widget's way serves while there is no native window
    // yet.
    if (QWindow *w = windowHandle())
        w->setFlag(Qt::WindowStaysOnTopHint, FStayOnTop);
    else
        setWindowFlag(Qt::WindowStaysOnTopHint, FStayOnTop);
    showTopMark();
}

void TGlyvantForm::showTopMark()
{
    TopMark->setText(FStayOnTop ? QStringLiteral("最前面") : QString());
    TopMark->setToolTip(FStayOnTop ? QStringLiteral("常に手前に表示中") : QString());
}

void TGlyvantForm::bringForward()
{
    // Neither show nor raise brings back a minimised window, so it is restored first.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TGlyvantForm::ShowBrowserIcon()
{
    // Without a program for web pages, or without an icon for them, the image stays blank but
    // still answers clicks.
    if (GetAssociatedExe(QStringLiteral(".html")).isEmpty())
        return;
    const QIcon icon = AssociatedIcon(QStringLiteral(".html"));
    if (!icon.isNull())
        Image1->setPixmap(icon.pixmap(32, 32));
}

void TGlyvantForm::Image1Click() { opt.openUrl(MJSearchURL(opt.lookup)); }

void TGlyvantForm::warn(const QString &title, const QString &text)
{
    // Kept even when no boxes are shown, so that the last message can still be read from the form.
    FLastError = text;
    if (opt.showErrors)
        QMessageBox::warning(this, title, text);
}

// Exceptions must not travel through Qt's event delivery, so work that may raise a database or
// code error is run in here. Other exceptions pass on, and whatever fn changed before it failed is
// not undone.
void TGlyvantForm::guarded(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const DbError &e) {
        warn(QStringLiteral("データベース"), e.message());
    } catch (const CodeError &e) {
        warn(QStringLiteral("文字コード"), e.message());
    }
}

void TGlyvantForm::setCopyButtons(bool enabled)
{
    Btn_Copyucs->setEnabled(enabled);
    Btn_Copyucsivs->setEnabled(enabled);
}

// ---- record browsing ----

void TGlyvantForm::FDQuery1AfterScroll()
{
    // DBGrid1TitleClick goes back to the record it came from, so the grid can stay as it is.
    if (FIsSorting)
        return;
    OldNewPair pair;
    GlyphList.clear();
    Edit_ucsivs->clear();
    Edit_Yomikana->clear();
    StringGrid1->setRowPos(0);
    StringGrid1->setColPos(0);
    // With FFindYomi empty, the glyphs of the current record are queried. Otherwise FDQuery2
    // already holds a result list, which is shown as it stands and not queried again. FFindYomi is
    // cleared further down, so this lasts for one refill and the next scroll shows a record again.
    const bool recordMode = FFindYomi.isEmpty();
    QString code;
    int n = 0;
    if (recordMode) {
        const QString ucs = FDQuery1.value(QStringLiteral("ucs"));
        code = FDQuery1.value(QStringLiteral("MJcode"));
        // The search for the pair takes bare digits, so U+9089 goes in as 9089; the query below is
        // given the code as it was stored.
        QString base = ucs;
        if (const qsizetype i = base.indexOf(QStringLiteral("U+")); i >= 0)
            base.remove(i, 2);
        pair = FindOldNewPair(FDQuery3, base);
        // One query brings the glyphs of the record's own code and those of its partner, so both
        // forms stand in the same grid.
        FDQuery2.setSql(QStringLiteral("select * from ") + FTableName
                        + QStringLiteral(" where (ucs=:Val1 or ucs=:val2)  order by ivs"));
        FDQuery2.bindText(QStringLiteral("Val1"), ucs);
        FDQuery2.bindText(QStringLiteral("Val2"), PartnerCode(ucs, pair.olducs, pair.newucs));
        FDQuery2.open();
        n = FDQuery2.recordCount();
    } else if (FDQuery2.isOpen()) {
        FDQuery2.first();
        // An empty result leaves the code empty, and the selection then falls on the first cell.
        code = FDQuery2.eof() ? QString() : FDQuery2.text(QStringLiteral("MJcode"));
        n = FDQuery2.recordCount();
    }
    const GridShape shape = FillGlyphGrid(n, FGridColCnt);
    StringGrid1->shape(shape.rows, shape.columns);
    if (n > 0) {
        FDQuery2.first();
        GlyphList.reserve(size_t(n));
        // The entry and its cell are filled in the same turn, because later steps find one from
        // the other by this arithmetic: in five columns entry 7 stands in column 2 of row 1.
        for (int i = 0; i < n; ++i) {
            GlyphList.push_back(MakeRecordEntry(FDQuery2, recordMode ? RefillMode::Record : RefillMode::ResultList,
                                                pair, &FDQuery3));
            StringGrid1->setCellText(i % shape.columns, i / shape.columns, FDQuery2.text(QStringLiteral("font")));
            FDQuery2.next();
        }
    }
    if (GlyphList.empty())
        StringGrid1->setCellText(0, 0, QString());
    FFindYomi.clear();
    // Has to follow the filling, since it searches GlyphList and then reads the chosen cell.
    SelectGlyphByCode(code);
    setWindowTitle(ResultCountTitle(FFormCaption, int(GlyphList.size())));
}

// Selects the first entry whose codes contain the given one, ignoring case. With fewer than two
// entries, an empty code or no match, it is the first cell. In five columns a match at entry 11
// gives column 1 of row 2.
void TGlyvantForm::SelectGlyphByCode(const QString &code)
{
    const int cols = StringGrid1->columnCount();
    int tc = 0, tr = 0;
    if (GlyphList.size() >= 2 && !code.isEmpty()) {
        const QString needle = code.toUpper();
        for (size_t i = 0; i < GlyphList.size(); ++i) {
            if (GlyphList[i].CodeLIst.toUpper().contains(needle)) {
                tc = int(i) % cols;
                tr = int(i) / cols;
                break;
            }
        }
    }
    StringGrid1->setRowPos(tr);
    StringGrid1->setColPos(tc);
    // Called directly, so the text lines and the copy buttons match the new glyphs whether or not
    // setting the position reports a change.
    StringGrid1SelectCell(tc, tr);
    StringGrid1->viewport()->update();
}

void TGlyvantForm::RelocateCurrentRecord()
{
    FDQuery1.Locate(QStringLiteral("MJcode"), FDQuery1.value(QStringLiteral("MJcode")));
}

void TGlyvantForm::DBGrid1TitleClick(int column)
{
    if (column != 0)
        return;
    const Modifiers m = opt.keyboard();
    // Read before the list is opened again, as the current row may then be another record.
    const QString code = FDQuery1.value(QStringLiteral("MJcode"));
    // Only Ctrl held by itself changes the order; a plain click on the heading does nothing.
    if (!(m.ctrl && !m.shift && !m.alt))
        return;
    if (FSortOder != 0) {
        FDQuery1.setSql(QStringLiteral("select * from ") + FTableName + QStringLiteral(" order by kakusu, busyuNo "));
        FSortOder = 0;
    } else {
        FDQuery1.setSql(CodePointOrderSql(FTableName));
        FSortOder = 1;
    }
    // Covers both the opening and the Locate after it, so that neither refills the grid.
    FIsSorting = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{FIsSorting}; // never left set by a failed re-open
    FDQuery1.open();
    FDQuery1.Locate(QStringLiteral("MJcode"), code);
}

// A click on the row that is already current raises no currentRowChanged. This handler locates the
// record by its code whether or not the row changed, and closes FDQuery2 first so that no earlier
// result stays open.
void TGlyvantForm::DBGrid1CellClick()
{
    const QString code = FDQuery1.value(QStringLiteral("MJcode"));
    FDQuery2.close();
    FDQuery1.Locate(QStringLiteral("MJcode"), code);
}

// ---- glyph grid ----

bool TGlyvantForm::StringGrid1SelectCell(int ACol, int ARow)
{
    const bool can = !StringGrid1->cellText(ACol, ARow).isEmpty();
    // Choosing a cell ends the selection of everything. The flag falls before the repaint because
    // the highlighted callback reads it while drawing.
    if (FSelectedAll) {
        FSelectedAll = false;
        StringGrid1->repaintNow();
    }
    const int k = GlyphIndex(ACol, ARow, StringGrid1->columnCount());
    if (can && !GlyphList.empty() && k >= 0 && k < int(GlyphList.size())) {
        setCopyButtons(true);
        const auto [codeLine, readingLine] = DetailTexts(GlyphList[size_t(k)]);
        Edit_ucsivs->setText(codeLine);
        Edit_Yomikana->setText(readingLine);
        // setText leaves the cursor at the end, which would scroll a long text to its tail;
        // position 0 shows its start.
        Edit_ucsivs->setCursorPosition(0);
        Edit_Yomikana->setCursorPosition(0);
    } else {
        setCopyButtons(false);
        Edit_ucsivs->clear();
        Edit_Yomikana->clear();
    }
    return can;
}

void TGlyvantForm::StringGrid1KeyDown(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        if (ItaijiListForm)
            ItaijiListForm->hide();
        break;
    case Qt::Key_C: {
        // Taken from the key event and not from opt.keyboard, so Shift counts as it was when the
        // key went down.
        const Modifiers held = ModifiersOf(e->modifiers()); // Shift with the key: references
        if (FSelectedAll)
            guarded([&] { Btn_CopyucsivsClick(held); });
        else if (!StringGrid1->cellText(StringGrid1->col(), StringGrid1->rowPos()).isEmpty()
                 && (e->modifiers() & Qt::ControlModifier))
            guarded([&] { Btn_CopyucsivsClick(held); });
        break;
    }
    case Qt::Key_A:
        // A single glyph is already covered by the ordinary selection.
        if (GlyphList.size() > 1)
            SelectAllGlyphs();
        break;
    default:
        break;
    }
}

void TGlyvantForm::SelectAllGlyphs()
{
    StringGrid1->setRowPos(0);
    StringGrid1->setColPos(0);
    StringGrid1->repaintNow();
    // Raised after the moves to the first cell, because StringGrid1SelectCell lowers it.
    FSelectedAll = true;
    StringGrid1->forceCurrent(StringGrid1->columnCount() - 1, StringGrid1->rowCount() - 1);
    // The two lines describe one glyph, so they are blank while all are selected.
    Edit_ucsivs->clear();
    Edit_Yomikana->clear();
    StringGrid1->viewport()->update();
}

void TGlyvantForm::Edit_ucsivsDblClick(QLineEdit *edit) { edit->selectAll(); }

QString TGlyvantForm::cellOfEntry(int i) const
{
    const int c = StringGrid1->columnCount();
    return StringGrid1->cellText(i % c, i / c);
}

// Gives one text for each entry, in the order of GlyphList and without the blank cells after the
// last one, so that an index means the same glyph in both when SelectedCopyText gets them.
QStringList TGlyvantForm::entryCells() const
{
    QStringList cells;
    for (int i = 0; i < int(GlyphList.size()); ++i)
        cells << cellOfEntry(i);
    return cells;
}

// Empty when the current cell holds no text or lies after the last entry: with 8 entries in five
// columns, column 4 of row 1 is index 9. Callers must test the result before they index GlyphList
// with it.
std::optional<int> TGlyvantForm::currentEntry() const
{
    const int c = StringGrid1->col(), r = StringGrid1->rowPos();
    const int k = GlyphIndex(c, r, StringGrid1->columnCount());
    if (StringGrid1->cellText(c, r).isEmpty() || k >= int(GlyphList.size()))
        return std::nullopt;
    return k;
}

// Lays out a GlyphList that was filled beforehand. The cell text is made from the entry's own
// code, where FDQuery1AfterScroll takes it from the font column of the query.
void TGlyvantForm::showGlyphs(int columns)
{
    const int n = int(GlyphList.size());
    const GridShape shape = FillGlyphGrid(n, columns);
    StringGrid1->shape(shape.rows, shape.columns);
    for (int i = 0; i < n; ++i)
        StringGrid1->setCellText(i % shape.columns, i / shape.columns, CodeText(GlyphList[size_t(i)].ucs));
}

// ---- output ----

void TGlyvantForm::copyText(const QString &text)
{
    // Refused before the clipboard is cleared, so what was copied earlier stays there.
    if (text.isEmpty()) {
        warn(QStringLiteral("文字コピー"), QStringLiteral("文字が選択されていません．"));
        return;
    }
    QClipboard *cb = QGuiApplication::clipboard();
    cb->clear();
    cb->setText(text);
}

void TGlyvantForm::Btn_CopyucsClick()
{
    if (GlyphList.empty())
        return;
    const bool refs = opt.keyboard().shift;
    copyText(BaseCopyText(GlyphList, currentEntry(), FSelectedAll, refs));
}

// The key handler passes the modifiers of its event; a click on the button passes none, and the
// keyboard is asked instead.
void TGlyvantForm::Btn_CopyucsivsClick(std::optional<Modifiers> held)
{
    if (GlyphList.empty())
        return;
    const bool refs = (held ? *held : opt.keyboard()).shift;
    copyText(SelectedCopyText(GlyphList, entryCells(), currentEntry(), FSelectedAll, refs));
}

void TGlyvantForm::StringGrid1DblClick()
{
    // A double click means the one glyph under it, so a selection of everything is given up first.
    FSelectedAll = false;
    const Modifiers m = opt.keyboard();
    const DblClickAction action = DoubleClickAction(m.alt, m.shift, m.ctrl);
    if (action == DblClickAction::Nothing)
        return;
    const auto k = currentEntry();
    if (!k)
        return;
    guarded([&] {
        const TFontInfo &entry = GlyphList[size_t(*k)];
        // The lookups open a page and are done; the other actions go on to produce text.
        switch (action) {
        case DblClickAction::Unihan:
        case DblClickAction::Wiktionary:
        case DblClickAction::Chise:
            opt.openUrl(LookupURL(action, entry, opt.lookup));
            return;
        default:
            break;
        }
        const QString text = InsertionText(action, entry, StringGrid1->cellText(StringGrid1->col(), StringGrid1->rowPos()));
        // Without a paster the text is left on the clipboard for the user to paste.
        if (paster)
            paster->paste(text);
        else
            QGuiApplication::clipboard()->setText(text);
    });
}

void TGlyvantForm::StringGrid1Click(bool fromEvent)
{
    if (!ItaijiListForm)
        return;
    // A real click must hit a filled cell with both Shift and Ctrl held. A call after a drag
    // passes false and skips these tests, but still needs a current entry.
    if (fromEvent) {
        if (StringGrid1->cellText(StringGrid1->col(), StringGrid1->rowPos()).isEmpty())
            return;
        const Modifiers m = opt.keyboard();
        if (!(m.shift && m.ctrl))
            return;
    }
    const auto k = currentEntry();
    if (!k)
        return;
    guarded([&] {
        const QString base = CodeText(GlyphList[size_t(*k)].ucs);
        // Collected before the window is touched: if this fails, VariantList and the variant
        // window stay as they were and guarded shows the error.
        VariantList = ItaijiListForm->collect(base, FDQuery3);
        ItaijiListForm->dockTo(FrameGeometry(this));
        ItaijiListForm->showDocked();
        ItaijiListForm->ListItaijis(VariantList, base);
    });
}
