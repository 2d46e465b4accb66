// What a newcomer meets in the main window: one selected record, a copy
// message that shows all of itself, the stay-on-top mark, the keys, what
// tells the glyphs of one character apart, the first start, hentaigana
// pairs and their labels, the notation, grid lines on a dark palette, the
// web icon and the frame.
#include "accessiblemenus.h"
#include "copytoast.h"
#include "formfixture.h"
#include "glyphgridview.h"
#include "infopanel.h"
#include "labelstyle.h"
#include "recordgrid.h"
#include "variantwindow.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using Column = RecordList::Column;

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

// Collects what a widget repaints.
struct PaintLog : QObject {
    // The union of the repainted areas. A test empties it before the step it wants to watch.
    QRegion painted;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(e)->region();
        // False passes the event on, so the watched widget still paints itself.
        return false;
    }
};

// Focus and key checks need an active window. A failed ASSERT here leaves this helper alone: the
// failure is recorded, but the calling test runs on.
void showActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}
}

// First in this program: the application's accessible object is made once.
TEST(ScreenReader, TheOpenContextMenuAndItsEntriesAreInTheApplicationsTree)
{
    // Has to come before the first query for the application's accessible object, which is made
    // once and then kept.
    ListOpenMenusInAccessibilityTree();
    FormFixture f{"schema.sql", "browse.sql"};
    showActive(f.form.get());
    QAccessibleInterface *app = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(app, nullptr);
    // Looks at the application's direct children and skips null ones. It is called again for each
    // check, because the tree changes as the menu opens and closes.
    auto menus = [app] {
        QList<QAccessibleInterface *> out;
        for (int i = 0; i < app->childCount(); ++i)
            if (QAccessibleInterface *c = app->child(i); c && c->role() == QAccessible::PopupMenu)
                out << c;
        return out;
    };
    EXPECT_TRUE(menus().isEmpty());
    // The first position is the centre of the first cell in viewport coordinates; the second is
    // the global one the event has to carry.
    QContextMenuEvent right(QContextMenuEvent::Mouse, Part<GlyphGridView>(*f.form, "glyphGrid")->visualRect(Part<GlyphGridView>(*f.form, "glyphGrid")->model()->index(0, 0)).center(),
                            Part<GlyphGridView>(*f.form, "glyphGrid")->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(Part<GlyphGridView>(*f.form, "glyphGrid")->viewport(), &right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menus().isEmpty(); }, 10000));
    QAccessibleInterface *menu = menus().front();
    // The tree must agree in both directions: the menu names the application as its parent, and
    // the application finds the menu as its last child.
    EXPECT_EQ(menu->parent(), app);
    EXPECT_EQ(app->indexOfChild(menu), app->childCount() - 1);
    QStringList names;
    for (int i = 0; i < menu->childCount(); ++i)
        if (menu->child(i)->role() == QAccessible::MenuItem)
            names << menu->child(i)->text(QAccessible::Name);
    // A lower bound, so that further entries in the menu do not break the test.
    EXPECT_GE(names.size(), 14);
    // The match is anchored at the start, as the entry's name may go on after these words. Exactly
    // one entry may begin so.
    EXPECT_EQ(names.filter(QRegularExpression(u("^選択文字をコピー"))).size(), 1) << names.join(QLatin1Char('|')).toStdString();
    QApplication::activePopupWidget()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return menus().isEmpty(); }, 10000));
}

TEST(RecordList, OnlyTheCurrentRecordLooksSelectedAfterEachSearch)
{
    FormFixture f{"schema.sql", "browse.sql"};
    showActive(f.form.get());
    RecordGrid *grid = Part<RecordGrid>(*f.form, "recordGrid");
    PaintLog log;
    grid->viewport()->installEventFilter(&log);
    // Ordered so that each search lands on another row than the one before. The ASSERT_NE below
    // guards this, since without a move there is no row to be repainted.
    const char *codes[] = {"U+4E59", "U+5B66", "U+4E00"};
    for (const char *code : codes) {
        const int before = grid->currentIndex().row();
        // Taken before the search, while the row is still current: this is the place that has to
        // be repainted once the selection moves on. QRegion::contains is true for a partial
        // overlap with a rectangle, so part of the cell is enough.
        const QRect left = grid->visualRect(grid->model()->index(before, 0));
        // Drops the paints logged so far, or an earlier one could satisfy the wait below.
        log.painted = QRegion();
        ASSERT_TRUE(f.locate(Column::Ucs, code));
        const int now = grid->currentIndex().row();
        ASSERT_NE(now, before) << code;
        // the row left is drawn anew, no longer selected
        EXPECT_TRUE(QTest::qWaitFor([&] { return log.painted.contains(left); }, 10000)) << code;
        const QModelIndexList selected = grid->selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1) << code;
        EXPECT_EQ(selected.front().row(), now) << code;
        // The grid's selection and the list's own current record are two states that must name the
        // same row.
        EXPECT_EQ(f.form->recordList().current(), now);
    }
    // a move by the user still moves the list
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(f.form->recordList().current(), grid->currentIndex().row());
}

struct ToastCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char *name;
    const char *text;
    const char *where; // replaces the notice's own when set
    // Width of the widget the toast lies in, which limits how wide the message can get.
    int hostWidth;
};

class CopyMessageFits : public ::testing::TestWithParam<ToastCase> {};

TEST_P(CopyMessageFits, EveryWordOfItIsShownInsideItsWindow)
{
    const ToastCase &c = GetParam();
    QWidget host;
    // The height leaves ample room, so the width is what puts the message under pressure.
    host.resize(c.hostWidth, 500);
    CopyToast toast(&host);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    CopyNotice n = copyNotice(u(c.text), CopyTarget::Clipboard);
    // Lets a case put a longer sentence in place of the one copyNotice() chose for the clipboard.
    if (c.where)
        n.where = u(c.where);
    toast.showNotice(n);
    EXPECT_TRUE(host.rect().contains(toast.geometry())) << toast.geometry().width();
    // Has to match the toast's own margin, which is counted once on each side.
    constexpr int pad = 8;
    // What is left for words beside the copied glyphs: a toast 300 wide with glyphs of 60 leaves
    // 300 - 16 - 60 = 224.
    const int textWidth = toast.width() - 2 * pad - toast.glyphsWidth();
    const QRect need = toast.textBounds(textWidth);
    // A word too long to wrap would make the bounds wider than the room, and lines too many would
    // make them higher. Either way part of the message would be cut off.
    EXPECT_LE(need.width(), textWidth);
    EXPECT_LE(need.height(), toast.height() - 2 * pad);
}

// The cases strain the layout in different ways: a narrow host, a long sentence, a wide run of
// glyphs, and references, which have no spaces to break at.
INSTANTIATE_TEST_SUITE_P(
    Notices, CopyMessageFits,
    ::testing::Values(ToastCase{"GlyphAtTheDefaultWidth", "邉\U000E0110", nullptr, 561},
                      ToastCase{"GlyphInANarrowWindow", "邉\U000E0110", nullptr, 300},
                      ToastCase{"NoPasteMessage", "邉\U000E0110",
                                "クリップボードにコピーしました（このウィンドウシステムでは貼り付けできません）．", 561},
                      ToastCase{"SixteenGlyphs", "邉邉邉邉邉邉邉邉邉邉邉邉邉邉邉邉", nullptr, 561},
                      ToastCase{"References", "&#x9089;&#xE0110;", nullptr, 300}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CopyMessage, AtTheMainWindowsDefaultSizeAGlyphsMessageIsWhole)
{
    FormFixture f{"schema.sql", "browse.sql"};
    showActive(f.form.get());
    ASSERT_TRUE(f.locate(Column::MJcode, "MJ028001"));
    Part<QToolButton>(*f.form, "copyGlyphButton")->click();
    CopyToast *toast = Part<CopyToast>(*f.form, "CopyToast");
    ASSERT_TRUE(toast->isVisible());
    // 16 is the margin of 8 on both sides, as in the parameterised test above.
    const int textWidth = toast->width() - 16 - toast->glyphsWidth();
    EXPECT_LE(toast->textBounds(textWidth).height(), toast->height() - 16);
    EXPECT_TRUE(f.form->rect().contains(toast->geometry()));
}

TEST(StayOnTopMark, ShownInBothStatesAndClickingItTurnsItBackOn)
{
    FormFixture f{"schema.sql", "browse.sql"};
    showActive(f.form.get());
    QToolButton *mark = Part<QToolButton>(*f.form, "stayOnTopMark");
    EXPECT_TRUE(mark->isVisible());
    EXPECT_TRUE(mark->isChecked());
    f.form->toggleStayOnTop();
    EXPECT_FALSE(f.form->stayOnTop());
    // The mark must stay visible when the state is off, because it is also the way back: its tip
    // says so and the click below uses it.
    EXPECT_TRUE(mark->isVisible());
    EXPECT_FALSE(mark->text().isEmpty());
    EXPECT_FALSE(mark->isChecked());
    EXPECT_TRUE(mark->toolTip().contains(u("最前面に戻します"))) << mark->toolTip().toStdString();
    QTest::mouseClick(mark, Qt::LeftButton);
    EXPECT_TRUE(f.form->stayOnTop());
    // Asks the native window's flags, so a state kept in the form without reaching the window
    // would fail here.
    EXPECT_TRUE(f.form->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(mark->isChecked());
}

namespace {
// Differs from the test platform in this one answer, so what changes in the window follows from
// it.
class NoStayOnTopPlatform : public TestPlatform {
public:
    bool canStayOnTop() const override { return false; }
};
}

TEST(StayOnTopMark, WhereTheDesktopCannotItSaysSo)
{
    FixtureDb db{"schema.sql", "browse.sql"};
    QTemporaryDir dir;
    // Declared before the window, so that it outlives the window using it.
    NoStayOnTopPlatform platform;
    MainWindowOptions o = TestWindowOptions(db.path(), dir.filePath(QStringLiteral("glyvant.ini")), platform);
    MainWindow w(o);
    EXPECT_FALSE(Part<QToolButton>(w, "stayOnTopMark")->isEnabled());
    // Stay-on-top is on at a normal start, as the test above shows. Here the mark must not claim
    // it.
    EXPECT_FALSE(Part<QToolButton>(w, "stayOnTopMark")->isChecked());
    EXPECT_TRUE(Part<QToolButton>(w, "stayOnTopMark")->toolTip().contains(u("できません")));
}

struct KeyCase {
    const char *name;
    // Key and modifiers in one value; the test takes them apart again for keyClick.
    QKeyCombination key;
};

class SearchBoxKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SearchBoxKeys, MoveTheFocusToTheSearchBoxWithItsTextSelected)
{
    FormFixture f{"schema.sql", "browse.sql"};
    showActive(f.form.get());
    // The focus starts in the grid, otherwise finding it in the search box would prove nothing.
    Part<GlyphGridView>(*f.form, "glyphGrid")->setFocus();
    ASSERT_TRUE(Part<GlyphGridView>(*f.form, "glyphGrid")->hasFocus());
    QTest::keyClick(Part<GlyphGridView>(*f.form, "glyphGrid"), GetParam().key.key(), GetParam().key.keyboardModifiers());
    EXPECT_TRUE(Part<SearchBox>(*f.form, "searchBox")->hasFocus());
    // Nothing has been typed, so 9089 is the text the box starts with. Selected whole, it is
    // replaced by the next thing typed.
    EXPECT_EQ(Part<SearchBox>(*f.form, "searchBox")->selectedText(), QStringLiteral("9089"));
}

INSTANTIATE_TEST_SUITE_P(Keys, SearchBoxKeys,
                         ::testing::Values(KeyCase{"CtrlL", Qt::ControlModifier | Qt::Key_L}, KeyCase{"F6", QKeyCombination(Qt::Key_F6)},
                                           KeyCase{"CtrlF", Qt::ControlModifier | Qt::Key_F}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Keys, CtrlBCopiesTheBaseCharacterFromTheGridAndFromTheSearchBox)
{
    FormFixture f{"schema.sql", "browse.sql"};
    showActive(f.form.get());
    ASSERT_TRUE(f.locate(Column::MJcode, "MJ028001"));
    QClipboard *clip = QGuiApplication::clipboard();
    Part<GlyphGridView>(*f.form, "glyphGrid")->setFocus();
    QTest::keyClick(Part<GlyphGridView>(*f.form, "glyphGrid"), Qt::Key_B, Qt::ControlModifier);
    // The record is a character with selector E0110, yet the base character is copied without it,
    // and the notice names U+9089 alone.
    EXPECT_EQ(clip->text(), u("邉"));
    EXPECT_EQ(Part<CopyToast>(*f.form, "CopyToast")->notice().codes, QStringLiteral("U+9089"));
    Part<SearchBox>(*f.form, "searchBox")->setFocus();
    // Shift added to the key asks for the numeric reference. The focus is in a text field now, so
    // the shortcut has to work there without the field acting on it.
    QTest::keyClick(Part<SearchBox>(*f.form, "searchBox"), Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(clip->text(), QStringLiteral("&#x9089;"));
    EXPECT_EQ(Part<SearchBox>(*f.form, "searchBox")->text(), QStringLiteral("9089")); // the box's text untouched
}

TEST(TellingGlyphsApart, EachCellHasATipAndAnOptionalCodeThatIsKept)
{
    QTemporaryDir dir;
    // Lies outside the block so that the settings survive the first window and can be given to a
    // second one.
    const QString ini = dir.filePath(QStringLiteral("glyvant.ini"));
    {
        FormFixture f{"schema.sql", "browse.sql"};
        ASSERT_TRUE(f.locate(Column::MJcode, "MJ028001"));
        const GlyphModel &m = f.form->glyphModel();
        QStringList tips;
        // The first three cells of the row are glyphs of one character, MJ028000 to MJ028002,
        // which differ by their selector.
        for (int c = 0; c < 3; ++c)
            tips << m.index(0, c).data(Qt::ToolTipRole).toString();
        EXPECT_TRUE(tips[0].contains(QStringLiteral("MJ028000"))) << tips[0].toStdString();
        EXPECT_TRUE(tips[1].contains(QStringLiteral("MJ028001")));
        EXPECT_TRUE(tips[1].contains(QStringLiteral("U+E0110")));
        EXPECT_TRUE(tips[1].contains(u("異体字セレクタ E0110")));
        // With labels off the role gives an invalid QVariant, not an empty string.
        EXPECT_FALSE(m.index(0, 0).data(GlyphModel::CodeLabelRole).isValid()); // off by default

        showActive(f.form.get());
        Part<GlyphGridView>(*f.form, "glyphGrid")->setFocus();
        // Taken before the labels are turned on, to show below that they are painted and not
        // merely offered by the model.
        const QImage plain = Part<GlyphGridView>(*f.form, "glyphGrid")->viewport()->grab().toImage();
        QTest::keyClick(Part<GlyphGridView>(*f.form, "glyphGrid"), Qt::Key_T, Qt::ControlModifier);
        QStringList codes;
        for (int c = 0; c < 3; ++c)
            codes << m.index(0, c).data(GlyphModel::CodeLabelRole).toString();
        // The first Ctrl+T brings the selector codes, without U+; the second, below, goes on to
        // the MJ codes.
        EXPECT_EQ(codes, (QStringList{"E010F", "E0110", "E0111"}));
        EXPECT_NE(Part<GlyphGridView>(*f.form, "glyphGrid")->viewport()->grab().toImage(), plain); // drawn in the cells
        QTest::keyClick(Part<GlyphGridView>(*f.form, "glyphGrid"), Qt::Key_T, Qt::ControlModifier);
        EXPECT_EQ(m.index(0, 2).data(GlyphModel::CodeLabelRole).toString(), QStringLiteral("MJ028002"));
        // the record without a selector shows its code point
        ASSERT_TRUE(f.locate(Column::MJcode, "MJ000010"));
        // The MJ code label stays on when another character is listed.
        EXPECT_EQ(m.index(0, 0).data(GlyphModel::CodeLabelRole).toString(), QStringLiteral("MJ000010"));
        // The settings file must be written by the time it is copied on the next line, and closing
        // the window does that.
        f.form->close();
        ASSERT_TRUE(QFile::copy(f.settingsDir.filePath(QStringLiteral("glyvant.ini")), ini));
    }
    FixtureDb db{"schema.sql", "browse.sql"};
    TestPlatform platform;
    MainWindowOptions o = TestWindowOptions(db.path(), ini, platform);
    MainWindow again(o);
    // The new window starts with the label kind the first one was closed with.
    EXPECT_EQ(again.glyphModel().codeLabel(), GlyphModel::CodeLabel::MJCode);
}

TEST(FirstStart, TheHintSaysTheBoxsTextIsNotWhatTheGridShows)
{
    FormFixture f{"schema.sql", "browse.sql"};
    showActive(f.form.get());
    QLabel *hint = Part<QLabel>(*f.form, "startHint");
    ASSERT_TRUE(hint->isVisible());
    // The hint names both sides of the mismatch: 9089 in the box and 一 in the grid.
    EXPECT_TRUE(hint->text().contains(QStringLiteral("9089")));
    EXPECT_TRUE(hint->text().contains(u("一")));
    // wholly inside the grid, below the first row of glyphs
    EXPECT_TRUE(Part<GlyphGridView>(*f.form, "glyphGrid")->viewport()->rect().contains(hint->geometry()));
    EXPECT_GE(hint->geometry().top(), Part<GlyphGridView>(*f.form, "glyphGrid")->rowHeight(0));
    // One search is enough to remove the hint, even for the very text that was in the box.
    f.search(QStringLiteral("9089"));
    EXPECT_FALSE(hint->isVisible());
}

TEST(Hentaigana, TheKanaCellIsLabelledAsTheSoundValueAndThe字母IsShown)
{
    FormFixture f{"schema.sql", "search.sql", "addresses.sql"};
    f.listHentaigana("か");
    const GlyphModel &m = f.form->glyphModel();
    // A pair fills two cells: the hentaigana in column 0 and its kana in column 1. The label keeps
    // the kana from being taken for another variant form.
    EXPECT_EQ(m.index(0, 1).data(GlyphModel::LabelRole).toString(), u("音価"));
    EXPECT_EQ(m.index(0, 0).data(GlyphModel::LabelRole).toString(), u("変体仮名"));
    EXPECT_EQ(Part<QLineEdit>(*f.form, "readingLine")->text(), u("  か   音価 : か   字母 : 加"));
    // The parent character is in the tips of both cells, so it can be read from whichever one the
    // pointer is on.
    EXPECT_TRUE(m.index(0, 0).data(Qt::ToolTipRole).toString().contains(u("字母 : 加")));
    EXPECT_TRUE(m.index(0, 1).data(Qt::ToolTipRole).toString().contains(u("字母 : 加")));
}

TEST(Notation, TheSelectorIsWrittenAsEveryOtherCode)
{
    FormFixture f{"schema.sql", "browse.sql"};
    ASSERT_TRUE(f.locate(Column::MJcode, "MJ028000"));
    // The selector has the same U+ form as the character before it. The comparison is exact, the
    // spaces between the parts included.
    EXPECT_EQ(Part<QLineEdit>(*f.form, "codeLine")->text(), QStringLiteral(" MJ028000   U+9089   U+E010F"));
}

namespace {
QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    p.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
    p.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    // Mid and Dark are set almost equal to Base (24 and 20 against 1e), so a grid line taken
    // straight from either would hardly be seen.
    p.setColor(QPalette::Mid, QColor(0x24, 0x24, 0x24));
    p.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    return p;
}
}

TEST(GridLines, SeenOnADarkPaletteAndNotUnderTheEmptyHint)
{
    FormFixture f{"schema.sql", "browse.sql"};
    // Set before the window is shown, so the first painting already uses the dark colours.
    f.form->setPalette(darkPalette());
    showActive(f.form.get());
    GlyphGridView *grid = Part<GlyphGridView>(*f.form, "glyphGrid");
    const QColor base = darkPalette().color(QPalette::Base);
    EXPECT_GE(contrastRatio(GridLineColor(grid->palette()), base), 1.8);
    // A text that finds nothing, which brings up the hint over the empty grid.
    f.search(QStringLiteral("zzzz"));
    ASSERT_TRUE(Part<QLabel>(*f.form, "emptyHint")->isVisible());
    const QImage shot = grid->viewport()->grab().toImage();
    // The image is in device pixels while the widget positions are logical, so each position is
    // scaled before a pixel is read: at a ratio of 1.5, x = 79 is read at 118.
    const qreal dpr = shot.devicePixelRatio();
    // the line after the first column: drawn below the hint, not across it
    const int x = grid->columnViewportPosition(1) - 1;
    const QRect hint = Part<QLabel>(*f.form, "emptyHint")->geometry();
    // Halfway between the hint's lower edge and the end of the first row, plus one: with the edge
    // at 60 and a row of 100 this gives 60 + 20 + 1 = 81.
    const int below = hint.bottom() + (grid->rowHeight(0) - hint.bottom()) / 2 + 1;
    // Fails when the hint leaves no strip of the row free: an edge at 99 in a row of 100 gives 99
    // + 0 + 1 = 100. The pixel read next would then not be in the row.
    ASSERT_LT(below, grid->rowHeight(0));
    EXPECT_GE(contrastRatio(shot.pixelColor(int(x * dpr), int(below * dpr)), base), 1.8);
    EXPECT_EQ(shot.pixelColor(int(x * dpr), int((hint.top() + 2) * dpr)), base); // in its margin, over the line
    EXPECT_EQ(hint.width(), grid->viewport()->width()); // the whole width, no line showing at its end
}

TEST(InfoPanel, WordsStayWholeFacesDoNotMixAndEachGlyphStartsAtTheTop)
{
    // Joiners are for display alone, so taking them out must give back the exact text.
    EXPECT_EQ(WithoutWordJoiners(KeepWordsWhole(u("ヘン・あたり"))), u("ヘン・あたり"));
    const QString kept = KeepWordsWhole(u("ヘン・あたり 邉\U000E0110"));
    // U+2060 forbids a line break between the two kana of a word, while the middle dot stays a
    // place to break.
    EXPECT_TRUE(kept.contains(u("ヘ\u2060ン・あ")));
    EXPECT_TRUE(kept.contains(u("邉\U000E0110"))); // nothing between a character and its selector
    // A plain code is returned unchanged, with no joiners in it.
    EXPECT_EQ(KeepWordsWhole(QStringLiteral("MJ060248")), QStringLiteral("MJ060248"));
    const QString markup = CharactersMarkup(u("佳 (U+4F73)"));
    // The character is wrapped in a span with the glyph font, and the code in brackets stays
    // outside it, in the panel's ordinary face.
    EXPECT_TRUE(markup.contains(u("IPAmj明朝'\">佳</span>"))) << markup.toStdString();
    EXPECT_TRUE(markup.endsWith(QStringLiteral(" (U+4F73)")));

    FormFixture f{"schema.sql", "search.sql", "addresses.sql"};
    showActive(f.form.get());
    f.form->toggleInfoPanel();
    GlyphInfoPanel *panel = Part<GlyphInfoPanel>(*f.form, "GlyphInfoPanel");
    ASSERT_TRUE(panel->isVisible());
    panel->resize(260, 320); // small enough to scroll
    ASSERT_TRUE(f.locate(Column::MJcode, "MJ026190"));
    QScrollBar *bar = panel->findChild<QScrollArea *>()->verticalScrollBar();
    // The scroll range is known only after the panel has been laid out at its new size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }, 10000));
    // Scrolled to the end first, so that the 0 at the bottom of the test can only come from the
    // change of glyph.
    bar->setValue(bar->maximum());
    ASSERT_TRUE(f.locate(Column::MJcode, "MJ025993"));
    Part<GlyphGridView>(*f.form, "glyphGrid")->moveTo(0);
    EXPECT_EQ(bar->value(), 0);
}

TEST(Frame, MaximisingIsUndoneAndNeverSaved)
{
    FormFixture f{"schema.sql", "browse.sql"};
    showActive(f.form.get());
    // The saved height is the frame's: once the frame is known the window is
    // fitted to it, which a loaded machine may do only now.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.form->frameGeometry().height() == WindowSettings().Height; }, 10000))
        << f.form->frameGeometry().height();
    // Kept for the comparison after the maximising, and read only once the wait above has seen the
    // window reach its fitted size.
    const int height = f.form->height();
    f.form->setWindowState(Qt::WindowMaximized);
    // The window leaves the maximised state by itself, and the size may follow later than the
    // state, hence the second wait for the height.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.form->isMaximized(); }, 10000));
    EXPECT_EQ(f.form->width(), 561);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.form->height() == height; }, 10000)) << f.form->height();
    f.form->close();
    QFile ini(f.settingsDir.filePath(QStringLiteral("glyvant.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray bytes = ini.readAll();
    // The file is UTF-16 with a two-byte mark in front. The mark is skipped and the rest counted
    // in units, so 102 bytes give 50. The units are read in the machine's own byte order.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    // The height of the frame is saved, title bar included, and not the client height compared
    // above.
    EXPECT_TRUE(text.contains(QStringLiteral("Height=") + QString::number(f.form->frameGeometry().height())))
        << text.toStdString();
}

TEST(WebIcon, NeutralWhenTheDesktopNamesNoBrowser)
{
    FormFixture f{"schema.sql", "browse.sql"};
    showActive(f.form.get());
    // the test platform's browser lookup finds nothing here
    if (!f.platform.browserIcon().isNull())
        GTEST_SKIP() << "a browser is installed";
    // The icon arrives some time after the window is shown. Without a browser to take one from,
    // the label must still get a picture.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Part<ClickableIcon>(*f.form, "mjSearchIcon")->pixmap().isNull(); }, 10000));
    EXPECT_FALSE(NeutralWebIcon(32, f.form->palette()).isNull());
}

namespace {
// A desktop that places every window itself (a Wayland compositor).
class NoPlacementPlatform : public TestPlatform {
public:
    // With this answer the main window takes the variant list and the panel into itself and grows
    // to hold them.
    bool canPlaceWindows() const override { return false; }
};

// A hidden widget covers nothing. The rectangle has to be in the coordinates of the widget's
// parent, as geometry() is.
bool covers(const QWidget *w, const QRect &r) { return w->isVisible() && w->geometry().intersects(r); }
}

TEST(SidePanes, WhereWindowsCannotBePlacedTheVariantsAndThePanelArePanesBesideTheGrid)
{
    FixtureDb db{"schema.sql", "browse.sql"};
    QTemporaryDir dir;
    NoPlacementPlatform platform;
    MainWindowOptions o = TestWindowOptions(db.path(), dir.filePath(QStringLiteral("glyvant.ini")), platform);
    MainWindow w(o);
    // Lives on the stack yet has the main window as parent, so it must be declared after it: it is
    // then destroyed first and leaves the parent's children, which the parent would otherwise
    // delete a second time.
    VariantWindow variants(platform, &w);
    w.setVariantWindow(&variants);
    showActive(&w);
    const QRect own(0, 0, MainWindow::kMainClientWidth, w.height()); // the main window's own controls
    EXPECT_EQ(w.width(), MainWindow::kMainClientWidth);

    w.toggleInfoPanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.width() > MainWindow::kMainClientWidth; }, 10000));
    EXPECT_EQ(Part<GlyphInfoPanel>(w, "GlyphInfoPanel")->window(), &w); // a pane, not a window of its own
    EXPECT_TRUE(Part<GlyphInfoPanel>(w, "GlyphInfoPanel")->isVisible());
    // geometry() is relative to the parent widget, so adding the parent's position turns it into
    // the main window's coordinates. The same is done for both panes below.
    EXPECT_FALSE(Part<GlyphInfoPanel>(w, "GlyphInfoPanel")->geometry().translated(Part<GlyphInfoPanel>(w, "GlyphInfoPanel")->parentWidget()->pos()).intersects(own));

    ASSERT_TRUE(w.recordList().locate(RecordList::Column::MJcode, QStringLiteral("MJ028001")));
    w.showVariantsOfCurrentGlyph();
    // Visible alone is not enough: the list must also have become part of the main window, which
    // window() tells.
    ASSERT_TRUE(QTest::qWaitFor([&] { return variants.isVisible() && variants.window() == &w; }, 10000));
    // Lets pending layout events run before the positions are read.
    QCoreApplication::processEvents();
    const QRect variantsAt = variants.geometry().translated(variants.parentWidget()->pos());
    const QRect panelAt = Part<GlyphInfoPanel>(w, "GlyphInfoPanel")->geometry().translated(Part<GlyphInfoPanel>(w, "GlyphInfoPanel")->parentWidget()->pos());
    EXPECT_FALSE(variantsAt.intersects(own));
    EXPECT_FALSE(panelAt.intersects(own));
    EXPECT_FALSE(variantsAt.intersects(panelAt)); // the list above the panel
    EXPECT_LT(variantsAt.top(), panelAt.top());
    EXPECT_TRUE(w.rect().contains(variantsAt));
    EXPECT_TRUE(w.rect().contains(panelAt));
    EXPECT_FALSE(covers(Part<QToolButton>(w, "copyGlyphButton"), variantsAt));

    // Esc in the panel closes the pane; the window narrows to what is left
    QTest::keyClick(Part<GlyphInfoPanel>(w, "GlyphInfoPanel"), Qt::Key_Escape);
    // The list is still open, so the window keeps the list's width beside its own and gives up
    // just what the panel needed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.width() == MainWindow::kMainClientWidth + variants.width(); }, 10000));
    // With the last pane gone the window must be back at its own width, with no strip left over.
    variants.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.width() == MainWindow::kMainClientWidth; }, 10000));
}
