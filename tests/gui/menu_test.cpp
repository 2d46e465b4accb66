// The main window's context menus, the copy keys of the search box, the
// keyboard, the information panel that follows the selection, the zoom,
// the copy message and the screen-reader names, over a fixture database.
#include "copytoast.h"
#include "formfixture.h"
#include "glyphview.h"
#include "infopanel.h"
#include "labelstyle.h"
#include "recordgrid.h"
#include "variantwindow.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

using Column = RecordList::Column;

namespace {
// Turns UTF-8 text into a QString. The case tables hold plain char pointers, which QStringLiteral
// cannot take because it needs a literal at the place of use.
QString u(const char *s) { return QString::fromUtf8(s); }
// The base character U+9089 followed by the variation selector U+E0110. The selector lies beyond
// the BMP, so the string is three UTF-16 units long although it shows as one glyph.
const QString kE0110 = u("邉\U000E0110");

// The platform comes from the base struct, so it already exists when the variant window is
// constructed from it. Each test builds its own fixture, so selection, zoom and opened addresses
// start afresh.
struct MenuFixture : FormFixture {
    MenuFixture() : FormFixture{"schema.sql", "browse.sql", "search.sql"}, variants(platform)
    {
        variants.showErrors = false;
        form->setVariantWindow(&variants);
        // Tests further down rely on this width: at the default cell size of 82 the glyph grid has
        // five columns, so a family of three leaves the last two cells of its row empty.
        form->resize(561, 515);
        locate(Column::MJcode, "MJ028001"); // 邉 + E0110, the second of three
    }
    // Looks an entry up by object name, so the tests do not depend on its translated text or
    // position. A missing entry is recorded as a failure and nullptr is returned; the test runs
    // on, so a caller that must stop has to assert for itself.
    QAction *entry(QMenu &menu, const char *name) const
    {
        QAction *a = menu.findChild<QAction *>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // Reads the clipboard of the whole application, which is not part of the fixture: text left by
    // one test is still there in the next unless it is overwritten.
    QString clip() const { return QGuiApplication::clipboard()->text(); }
    // Shows the main window active, as a user has it.
    void showActive()
    {
        // Focus exists only in an active window, so a test that asks for the focus widget or
        // expects a popup must call this first.
        form->show();
        QApplication::setActiveWindow(form.get());
        // A failed ASSERT leaves only this helper, not the test that called it. The assertion also
        // requires the helper to return void.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    VariantWindow variants;
};

// Each case fills exactly one of clipboard and opened. The nullptr in the other is checked too: it
// means that this side must stay untouched.
struct MenuEntryCase {
    const char *name;
    const char *entry;
    Qt::KeyboardModifiers held; // keys held while the entry runs: they change nothing
    const char *clipboard;      // expected on the clipboard, or nullptr
    const char *opened;         // expected start of the address opened, or nullptr
};
// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the type. Without it a failing case would be printed as raw bytes.
void PrintTo(const MenuEntryCase &c, std::ostream *os) { *os << c.entry << " with " << KeysText(c.held); }

class GlyphMenuEntry : public ::testing::TestWithParam<MenuEntryCase> {};
TEST_P(GlyphMenuEntry, DoesWhatItsKeyOrGestureDoes)
{
    const auto &c = GetParam();
    MenuFixture f;
    // A known text is put in first, so that an entry which should not copy can be told from one
    // that does: after a lookup the clipboard must still read "older".
    QGuiApplication::clipboard()->setText(QStringLiteral("older"));
    const std::unique_ptr<QMenu> menu = f.form->contextMenu(MainWindow::MenuSite::GlyphGrid);
    QAction *a = f.entry(*menu, c.entry);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    // The keys are held only around the trigger, after the menu has been built, so a difference in
    // the result can come only from the entry's own action.
    f.platform.held = c.held;
    a->trigger();
    f.platform.held = {};
    if (c.clipboard) {
        EXPECT_EQ(f.clip(), u(c.clipboard));
        // The main window is not shown in this test, and a child of an unshown window does not
        // count as visible. isHidden asks only whether the message itself is hidden, so it works
        // here where isVisible would not.
        EXPECT_FALSE(Part<CopyToast>(*f.form, "CopyToast")->isHidden()); // every copy and insertion says so
    } else {
        EXPECT_EQ(f.clip(), QStringLiteral("older"));
    }
    if (c.opened) {
        ASSERT_EQ(f.platform.opened.size(), 1);
        EXPECT_TRUE(f.platform.opened.front().startsWith(u(c.opened))) << f.platform.opened.front().toStdString();
    } else {
        EXPECT_TRUE(f.platform.opened.isEmpty());
    }
}
// References are written one for each code point, so the glyph with its selector gives two and the
// base alone gives one. The CHISE address carries the character as percent-encoded UTF-8 (U+9089
// is E9 82 89), while the Wiktionary one is compared with the character itself. The lambda makes
// each name the suffix of its test, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphMenuEntry,
    ::testing::Values(
        MenuEntryCase{"CopyGlyph", "copyGlyph", {}, "邉\U000E0110", nullptr},
        MenuEntryCase{"CopyGlyphShiftIgnored", "copyGlyph", Qt::ShiftModifier, "邉\U000E0110", nullptr},
        MenuEntryCase{"CopyGlyphReferences", "copyGlyphReferences", {}, "&#x9089;&#xE0110;", nullptr},
        MenuEntryCase{"CopyBase", "copyBase", {}, "邉", nullptr},
        MenuEntryCase{"CopyBaseReferences", "copyBaseReferences", {}, "&#x9089;", nullptr},
        // the plain platform cannot paste: the text stays on the clipboard
        MenuEntryCase{"InsertGlyph", "insertGlyph", {}, "邉\U000E0110", nullptr},
        MenuEntryCase{"InsertBase", "insertBase", Qt::ShiftModifier, "邉", nullptr},
        MenuEntryCase{"InsertReferences", "insertReferences", {}, "&#x9089;&#xE0110;", nullptr},
        MenuEntryCase{"Unihan", "lookupUnihan", {}, nullptr,
                      "https://www.unicode.org/cgi-bin/GetUnihanData.pl?codepoint=9089"},
        MenuEntryCase{"Wiktionary", "lookupWiktionary", Qt::ControlModifier, nullptr,
                      "https://ja.wiktionary.org/wiki/邉"},
        MenuEntryCase{"Chise", "lookupChise", {}, nullptr,
                      "https://www.chise.org/est/view/character/%E9%82%89"},
        MenuEntryCase{"MJSearch", "openMJSearch", {}, nullptr, "https://moji.or.jp/mojikibansearch/detail"}),
    [](const auto &info) { return std::string(info.param.name); });

// Checks the menu as a whole: the order of its entries, a key or gesture for each, and the one
// entry whose text depends on whether the panel is open.
TEST(GlyphMenu, EveryEntryNamesItsKeyOrGesture)
{
    MenuFixture f;
    std::unique_ptr<QMenu> menu = f.form->contextMenu(MainWindow::MenuSite::GlyphGrid);
    QStringList names;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        names << a->objectName();
        // The key or gesture is the part of the text after the tab: "選択文字をコピー\tCtrl+C" gives
        // "Ctrl+C". An entry without a tab gives an empty string and fails.
        EXPECT_FALSE(a->text().section(QLatin1Char('\t'), 1).isEmpty()) << a->objectName().toStdString();
    }
    // The comparison covers names and order, so an entry added, removed, renamed or moved has to
    // be changed here as well. The Keyboard test also counts on copyGlyphReferences being second.
    EXPECT_EQ(names, (QStringList{"copyGlyph", "copyGlyphReferences", "copyBase", "copyBaseReferences", "insertGlyph",
                                  "insertBase", "insertReferences", "addToLine", "pinGlyph", "showHistory", "lookupUnihan", "lookupWiktionary", "lookupChise",
                                  "openMJSearch", "showVariants", "showInfo", "openShrink", "cellCode"}));
    EXPECT_EQ(f.entry(*menu, "copyGlyph")->text(), u("選択文字をコピー\tCtrl+C"));
    EXPECT_EQ(f.entry(*menu, "lookupUnihan")->text(), u("Unihan データベースで調べる\tAlt+ダブルクリック"));
    EXPECT_EQ(f.entry(*menu, "showVariants")->text(), u("異体字を表示\tShift+Ctrl+クリック"));

    f.entry(*menu, "showVariants")->trigger();
    EXPECT_TRUE(f.variants.isVisible());
    f.entry(*menu, "showInfo")->trigger();
    // The main window has not been shown, so the panel can be visible here only because it is a
    // window of its own.
    ASSERT_TRUE(Part<GlyphInfoPanel>(*f.form, "GlyphInfoPanel")->isVisible());
    EXPECT_EQ(Part<GlyphInfoPanel>(*f.form, "GlyphInfoPanel")->valueLabel(QStringLiteral("mjCode"))->text(), QStringLiteral("MJ028001"));
    // with the panel open the entry closes it, as Ctrl+I does
    menu = f.form->contextMenu(MainWindow::MenuSite::GlyphGrid);
    EXPECT_EQ(f.entry(*menu, "showInfo")->text(), u("字形情報を閉じる\tCtrl+I"));
    f.entry(*menu, "showInfo")->trigger();
    EXPECT_FALSE(Part<GlyphInfoPanel>(*f.form, "GlyphInfoPanel")->isVisible());
}

TEST(GlyphMenu, SelectAllCopiesEverythingAndAnEmptyListOffersNothing)
{
    MenuFixture f;
    // A alone, without Ctrl, selects the whole list. The copy then joins the three glyphs in list
    // order with nothing between them.
    QTest::keyClick(Part<GlyphGridView>(*f.form, "glyphGrid"), Qt::Key_A);
    auto menu = f.form->contextMenu(MainWindow::MenuSite::GlyphGrid);
    f.entry(*menu, "copyGlyph")->trigger();
    EXPECT_EQ(f.clip(), u("邉\U000E010F邉\U000E0110邉\U000E0111"));

    f.search(QStringLiteral("ゐゑ")); // nothing found
    // The menu is asked for again because the earlier one was made while the list still held
    // glyphs. Entries that need a glyph are now disabled, while the MJ search, which can open
    // without one, stays enabled.
    menu = f.form->contextMenu(MainWindow::MenuSite::GlyphGrid);
    EXPECT_FALSE(f.entry(*menu, "copyGlyph")->isEnabled());
    EXPECT_FALSE(f.entry(*menu, "showInfo")->isEnabled());
    EXPECT_TRUE(f.entry(*menu, "openMJSearch")->isEnabled());
}

// The entries must follow the grid the menu was made for: the main grid stays on U+5B66 while the
// variant grid's current cell is U+5B78, and each result below belongs to the latter.
TEST(GlyphMenu, VariantGridEntriesActOnTheVariant)
{
    MenuFixture f;
    f.locate(Column::Ucs, "U+5B66");
    f.form->showVariantsOfCurrentGlyph();
    ASSERT_TRUE(f.variants.isVisible());
    Part<GlyphGridView>(f.variants, "variantGrid")->moveTo(1); // 學
    auto menu = f.form->contextMenu(MainWindow::MenuSite::VariantGrid);
    f.entry(*menu, "copyGlyphReferences")->trigger();
    EXPECT_EQ(f.clip(), QStringLiteral("&#x5B78;"));
    f.entry(*menu, "lookupUnihan")->trigger();
    EXPECT_EQ(f.platform.opened.value(0), QStringLiteral("https://www.unicode.org/cgi-bin/GetUnihanData.pl?codepoint=5B78"));
    f.entry(*menu, "showInfo")->trigger();
    ASSERT_TRUE(Part<GlyphInfoPanel>(*f.form, "GlyphInfoPanel")->isVisible());
    // a bare character: the panel shows its default glyph
    EXPECT_EQ(Part<GlyphInfoPanel>(*f.form, "GlyphInfoPanel")->valueLabel(QStringLiteral("mjCode"))->text(), QStringLiteral("MJ006950"));
    // This entry is not in the glyph grid's menu. It takes the variant back to the main window,
    // whose current record becomes the one the panel has just shown.
    f.entry(*menu, "searchVariant")->trigger();
    EXPECT_EQ(f.current(), QStringLiteral("MJ006950"));
}

TEST(GlyphMenu, RightClickOnAGlyphMakesItCurrentAndOpensTheMenu)
{
    MenuFixture f;
    f.showActive();
    GlyphGridView *g = Part<GlyphGridView>(*f.form, "glyphGrid");
    const QPoint at = g->visualRect(g->model()->index(0, 2)).center();
    // The event goes straight to the viewport, so the first position is in viewport coordinates
    // and the second is the same point on the screen.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, g->viewport()->mapToGlobal(at));
    QApplication::sendEvent(g->viewport(), &click);
    // cell() gives the column first, whereas a model index takes the row first: index(0, 2) is the
    // cell (2, 0).
    EXPECT_EQ(f.cell(), std::make_pair(2, 0));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // The menu has to be closed before the second click, or it would still be the active popup and
    // the check for nullptr below would fail.
    menu->close();
    // on an empty cell nothing opens and the glyph stays
    const QPoint empty = g->visualRect(g->model()->index(0, 4)).center();
    QContextMenuEvent none(QContextMenuEvent::Mouse, empty, g->viewport()->mapToGlobal(empty));
    QApplication::sendEvent(g->viewport(), &none);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(f.cell(), std::make_pair(2, 0));
}

TEST(GlyphMenu, RecordListMenuActsOnTheRecordsGlyph)
{
    MenuFixture f;
    f.showActive();
    f.search(QStringLiteral("8"), Qt::ControlModifier); // the records of 8 strokes: the grid lists results
    RecordGrid *r = Part<RecordGrid>(*f.form, "recordGrid");
    // The row is looked up by its code, so the test does not depend on how the search orders its
    // results. The record clicked need not be the current one: the copy must give the glyph of the
    // row under the mouse.
    const int row = f.form->recordList().find(Column::MJcode, QStringLiteral("MJ000011"));
    const QPoint at = r->visualRect(r->model()->index(row, 0)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, r->viewport()->mapToGlobal(at));
    QApplication::sendEvent(r->viewport(), &click);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction *>(QStringLiteral("copyGlyph"))->trigger();
    EXPECT_EQ(f.clip(), u("乙"));
    menu->close();
}

// ------------------------------------------------------------- keyboard

TEST(Keyboard, TabReachesEveryControlAndTheMenuKeyEveryAction)
{
    MenuFixture f;
    f.showActive();
    EXPECT_EQ(QApplication::focusWidget(), Part<SearchBox>(*f.form, "searchBox"));
    QStringList visited;
    // The key is sent to whichever widget has the focus at that moment, as keyClick delivers to
    // the widget it is given. Ten steps make one full round, from the search box back to itself.
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    // The variant grid is missing from this round because the variant window is not open; the next
    // test covers the order when it is. A new control that takes the focus by Tab changes both
    // this list and the number of steps.
    EXPECT_EQ(visited, (QStringList{"handwritingButton", "searchButton", "hentaiganaButton", "stayOnTopMark", "copyBaseButton", "copyGlyphButton", "recordGrid",
                                    "glyphGrid", "mjSearchIcon", "searchBox"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Part<ClickableIcon>(*f.form, "mjSearchIcon"));

    // to the grid, an arrow, the menu, the second entry: references of the glyph
    Part<GlyphGridView>(*f.form, "glyphGrid")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Part<GlyphGridView>(*f.form, "glyphGrid"), Qt::Key_Right);
    EXPECT_EQ(f.cell(), std::make_pair(2, 0));
    QTest::keyClick(Part<GlyphGridView>(*f.form, "glyphGrid"), Qt::Key_F10, Qt::ShiftModifier);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // One Down is enough for the second entry, as the first is already active when the menu is
    // opened from the keyboard.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(f.clip(), QStringLiteral("&#x9089;&#xE0111;"));
}

TEST(Keyboard, TabGoesOnIntoTheVariantGridAndBack)
{
    MenuFixture f;
    f.showActive();
    f.locate(Column::Ucs, "U+5B66");
    f.form->showVariantsOfCurrentGlyph();
    Part<GlyphGridView>(*f.form, "glyphGrid")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Part<GlyphGridView>(*f.form, "glyphGrid"), Qt::Key_Tab);
    // The focus passes to another window here, and the window system may take a while to activate
    // it, so the test waits up to ten seconds instead of checking at once. The step to the copy
    // button stays within one window and needs no wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Part<GlyphGridView>(f.variants, "variantGrid")->hasFocus(); }, 10000));
    QTest::keyClick(Part<GlyphGridView>(f.variants, "variantGrid"), Qt::Key_Tab);
    EXPECT_TRUE(Part<QToolButton>(f.variants, "copyButton")->hasFocus());
    QTest::keyClick(Part<QToolButton>(f.variants, "copyButton"), Qt::Key_Tab);
    // The round leaves the variant window at the control that follows the glyph grid in the main
    // window's own order, so the two windows act as one ring.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == Part<ClickableIcon>(*f.form, "mjSearchIcon"); }, 10000));
}

struct SearchBoxCopyCase {
    const char *name;
    Qt::KeyboardModifiers keys;
    int selectFrom, selectLength; // a selection in the box, or -1
    const char *clipboard;
    const char *boxAfter;
};
void PrintTo(const SearchBoxCopyCase &c, std::ostream *os) { *os << KeysText(c.keys) << "+C"; }
class SearchBoxCopy : public ::testing::TestWithParam<SearchBoxCopyCase> {};
// The text is only set, never searched, so the grid keeps the glyph chosen by the fixture. With no
// selection in the box that glyph is copied; with one, the box copies its own text: two characters
// from position 1 of "9089" are "08".
TEST_P(SearchBoxCopy, WithoutASelectionCopiesTheSelectedGlyph)
{
    const auto &c = GetParam();
    MenuFixture f;
    f.showActive();
    QGuiApplication::clipboard()->setText(QStringLiteral("older"));
    Part<SearchBox>(*f.form, "searchBox")->setFocus();
    Part<SearchBox>(*f.form, "searchBox")->setText(QStringLiteral("9089"));
    if (c.selectFrom >= 0)
        Part<SearchBox>(*f.form, "searchBox")->setSelection(c.selectFrom, c.selectLength);
    else
        Part<SearchBox>(*f.form, "searchBox")->deselect();
    f.platform.held = c.keys; // the grid's copy reads Shift as the keys held
    QTest::keyClick(Part<SearchBox>(*f.form, "searchBox"), Qt::Key_C, c.keys);
    f.platform.held = {};
    EXPECT_EQ(f.clip(), u(c.clipboard));
    EXPECT_EQ(Part<SearchBox>(*f.form, "searchBox")->text(), u(c.boxAfter));
}
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchBoxCopy,
    ::testing::Values(SearchBoxCopyCase{"CtrlC", Qt::ControlModifier, -1, 0, "邉\U000E0110", "9089"},
                      SearchBoxCopyCase{"CtrlShiftC", Qt::ControlModifier | Qt::ShiftModifier, -1, 0, "&#x9089;&#xE0110;",
                                        "9089"},
                      SearchBoxCopyCase{"SelectedTextIsCopiedAsText", Qt::ControlModifier, 1, 2, "08", "9089"},
                      SearchBoxCopyCase{"PlainCTypesAC", Qt::NoModifier, -1, 0, "older", "9089c"}),
    [](const auto &info) { return std::string(info.param.name); });

// ------------------------------------------------------- information panel

TEST(InfoPanelInWindow, FollowsTheSelectionAndIsKeptWithItsSize)
{
    MenuFixture f;
    f.showActive();
    f.form->toggleInfoPanel();
    GlyphInfoPanel *panel = Part<GlyphInfoPanel>(*f.form, "GlyphInfoPanel");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->glyphView->glyph(), kE0110);
    EXPECT_EQ(panel->valueLabel(QStringLiteral("selector"))->text(), QStringLiteral("U+E0110"));
    EXPECT_EQ(panel->valueLabel(QStringLiteral("totalStrokes"))->text(), QStringLiteral("18"));
    EXPECT_EQ(panel->valueLabel(QStringLiteral("familySize"))->text(), QStringLiteral("3"));
    // valueLabel returns nullptr for a value that has no row in the panel, so a label must be
    // known to exist before it is used.
    EXPECT_EQ(panel->valueLabel(QStringLiteral("koseki")), nullptr); // not in this database

    QTest::keyClick(Part<GlyphGridView>(*f.form, "glyphGrid"), Qt::Key_Right);
    EXPECT_EQ(panel->valueLabel(QStringLiteral("mjCode"))->text(), QStringLiteral("MJ028002"));
    f.search(QStringLiteral("木"), Qt::ShiftModifier); // radical forms: bare characters
    EXPECT_EQ(panel->valueLabel(QStringLiteral("mjCode"))->text(), QStringLiteral("MJ014000"));
    // placed inside the screen
    EXPECT_TRUE(f.form->screen()->availableGeometry().contains(panel->frameGeometry()));

    panel->resize(400, 480);
    const QString settings = f.settingsDir.filePath(QStringLiteral("glyvant.ini"));
    // The first window has to be closed before the second is made: the second reads the same
    // settings file, and the panel's state and size must be in it by then.
    f.form->close();
    MainWindowOptions o = TestWindowOptions(f.db.path(), settings, f.platform);
    MainWindow again(o);
    again.show();
    // The panel need not be there as soon as show() returns, so its appearance is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Part<GlyphInfoPanel>(again, "GlyphInfoPanel")->isVisible(); }, 10000));
    EXPECT_EQ(Part<GlyphInfoPanel>(again, "GlyphInfoPanel")->size(), QSize(400, 480));
    again.toggleInfoPanel();
    EXPECT_FALSE(Part<GlyphInfoPanel>(again, "GlyphInfoPanel")->isVisible());
}

// ------------------------------------------------------------------- zoom

TEST(Zoom, CtrlPlusAndWheelZoomKeepingTheLayoutRuleAndTheSizeIsKept)
{
    MenuFixture f;
    f.showActive();
    GlyphGridView *g = Part<GlyphGridView>(*f.form, "glyphGrid");
    f.locate(Column::Ucs, "U+9089");
    QTest::keyClick(g, Qt::Key_Right);
    // The current entry must not be the first one, or the check after zooming that the same glyph
    // stays current could not tell it from a selection reset to the start.
    ASSERT_EQ(f.cell(), std::make_pair(1, 0));
    QTest::keyClick(g, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(g->zoomedCell(), 94);
    EXPECT_EQ(g->model()->columnCount(), 4); // columns from the width
    EXPECT_EQ(g->rowHeight(0), g->columnWidth(0));
    EXPECT_EQ(g->currentEntry(), 1); // the same glyph stays current
    // A wheel notch is 120 in the angle delta, so 360 makes three. They lead from 94 over one size
    // in between and 123 to 144, which is why a single Ctrl+Minus afterwards gives 123.
    QWheelEvent wheel(QPointF(10, 10), g->viewport()->mapToGlobal(QPointF(10, 10)), {}, {0, 360}, Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(g->viewport(), &wheel);
    EXPECT_EQ(g->zoomedCell(), 144); // three notches, three steps
    EXPECT_EQ(g->model()->columnCount(), 2);
    QTest::keyClick(g, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(g->zoomedCell(), 123);
    // hentaigana pairs stay pairs at every size
    f.listHentaigana("か");
    // An ordinary list has three columns at this cell size of 123, as the restored window shows
    // below; the pairs must hold it at two.
    EXPECT_EQ(g->model()->columnCount(), 2);
    // The two grids zoom independently: this changes only the variant grid, and both sizes are
    // expected back from the settings.
    QTest::keyClick(Part<GlyphGridView>(f.variants, "variantGrid"), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(Part<GlyphGridView>(f.variants, "variantGrid")->zoomedCell(), 40);

    const QString settings = f.settingsDir.filePath(QStringLiteral("glyvant.ini"));
    f.form->close();
    MainWindowOptions o = TestWindowOptions(f.db.path(), settings, f.platform);
    MainWindow again(o);
    VariantWindow variants(f.platform);
    again.setVariantWindow(&variants);
    // The restored size must be in place without the window being shown, since this test never
    // shows the second one.
    EXPECT_EQ(Part<GlyphGridView>(again, "glyphGrid")->zoomedCell(), 123);
    EXPECT_EQ(Part<GlyphGridView>(again, "glyphGrid")->model()->columnCount(), 3);
    EXPECT_EQ(Part<GlyphGridView>(variants, "variantGrid")->zoomedCell(), 40);
    // Ctrl+0 goes back to the default of 82 from any size, and with it to five columns.
    QTest::keyClick(Part<GlyphGridView>(again, "glyphGrid"), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(Part<GlyphGridView>(again, "glyphGrid")->zoomedCell(), 82);
    EXPECT_EQ(Part<GlyphGridView>(again, "glyphGrid")->model()->columnCount(), 5);
}

// --------------------------------------------------- messages and names

TEST(CopyMessage, EveryCopyFromTheWindowSaysWhatWentWhere)
{
    MenuFixture f;
    f.showActive();
    Part<QToolButton>(*f.form, "copyGlyphButton")->click();
    ASSERT_TRUE(Part<CopyToast>(*f.form, "CopyToast")->isVisible());
    // The message lists each code point of the glyph, so a glyph with a selector shows two codes
    // and the bare character further down only one.
    EXPECT_EQ(Part<CopyToast>(*f.form, "CopyToast")->notice().codes, QStringLiteral("U+9089 U+E0110"));
    EXPECT_EQ(Part<CopyToast>(*f.form, "CopyToast")->notice().where, u("クリップボードにコピーしました"));
    QTest::keyClick(Part<GlyphGridView>(*f.form, "glyphGrid"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Part<CopyToast>(*f.form, "CopyToast")->notice().glyphs, kE0110);
    // the variant window's copy shows in the main window too
    f.locate(Column::Ucs, "U+5B66");
    f.form->showVariantsOfCurrentGlyph();
    Part<QToolButton>(f.variants, "copyButton")->click();
    EXPECT_EQ(Part<CopyToast>(*f.form, "CopyToast")->notice().codes, QStringLiteral("U+5B66"));
}

TEST(EmptyResult, AOneLineHintSaysWhatTheBoxUnderstands)
{
    MenuFixture f;
    f.showActive();
    f.search(QStringLiteral("ゐゑ"));
    EXPECT_EQ(f.titleCount(), 0);
    ASSERT_TRUE(Part<QLabel>(*f.form, "emptyHint")->isVisible());
    // Both checks are needed for a hint of one line: the text has no line break, and its natural
    // width fits the grid, so it is neither wrapped nor cut off.
    EXPECT_EQ(Part<QLabel>(*f.form, "emptyHint")->text().count(QLatin1Char('\n')), 0);
    EXPECT_LE(Part<QLabel>(*f.form, "emptyHint")->sizeHint().width(), Part<GlyphGridView>(*f.form, "glyphGrid")->viewport()->width());
    f.search(QStringLiteral("9089"));
    EXPECT_FALSE(Part<QLabel>(*f.form, "emptyHint")->isVisible());
}

TEST(ScreenReader, GlyphCellsAndRecordRowsAreNamedByTheirCodes)
{
    MenuFixture f;
    f.showActive();
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(Part<GlyphGridView>(*f.form, "glyphGrid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->text(QAccessible::Name), u("字形"));
    ASSERT_NE(grid->tableInterface(), nullptr);
    QStringList names;
    // The three glyphs of the family lie in row 0, and cellAt takes the row first. The names in
    // the glyph grid end with the stroke count; those in the record list do not.
    for (int c = 0; c < 3; ++c)
        names << grid->tableInterface()->cellAt(0, c)->text(QAccessible::Name);
    EXPECT_EQ(names, (QStringList{u("MJ028000 U+9089 U+E010F 邉 18画"), u("MJ028001 U+9089 U+E0110 邉 18画"),
                                  u("MJ028002 U+9089 U+E0111 邉 18画")}));
    QAccessibleInterface *records = QAccessible::queryAccessibleInterface(Part<RecordGrid>(*f.form, "recordGrid"));
    ASSERT_NE(records->tableInterface(), nullptr);
    const int row = f.form->recordList().current();
    EXPECT_EQ(records->tableInterface()->cellAt(row, 0)->text(QAccessible::Name), u("MJ028001 U+9089 U+E0110 邉"));
    // The list's type is spelled out because the pointers are of different classes, from which the
    // compiler could not deduce a common element type.
    for (QWidget *w : std::initializer_list<QWidget *>{Part<SearchBox>(*f.form, "searchBox"), Part<QToolButton>(*f.form, "searchButton"), Part<QToolButton>(*f.form, "copyBaseButton"),
                                                       Part<RecordGrid>(*f.form, "recordGrid"), Part<ClickableIcon>(*f.form, "mjSearchIcon")})
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty())
            << w->objectName().toStdString();
}

TEST(Labels, OneFaceAndReadableOnTheSelectionUnderADarkPalette)
{
    MenuFixture f;
    for (QWidget *w : std::initializer_list<QWidget *>{Part<QToolButton>(*f.form, "copyBaseButton"), Part<QToolButton>(*f.form, "hentaiganaButton"),
                                                       Part<QLineEdit>(*f.form, "readingLine"), &f.variants})
        EXPECT_EQ(w->font().family(), uiFamily()) << w->objectName().toStdString();
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    Part<GlyphGridView>(*f.form, "glyphGrid")->setPalette(dark);
    f.locate(Column::Ucs, "U+4E00"); // 一, labelled 常用漢字, current and so highlighted
    f.form->resize(561, 515);
    f.form->show();
    // The viewport is drawn into an image, so the test needs no active window. visualRect uses
    // viewport coordinates too, so the cell's position can be used on the image as it is.
    const QImage img = Part<GlyphGridView>(*f.form, "glyphGrid")->viewport()->grab().toImage();
    const QRect cell = Part<GlyphGridView>(*f.form, "glyphGrid")->visualRect(Part<GlyphGridView>(*f.form, "glyphGrid")->model()->index(0, 0));
    const QColor want = glyphLabelColor(dark, true);
    int near = 0;
    // Only the bottom 16 rows of the cell, where the label is, are searched. The match is exact,
    // so the blended pixels at the edges of smoothed letters do not count; hence the low limit of
    // 5.
    for (int y = cell.bottom() - 16; y < cell.bottom(); ++y)
        for (int x = cell.left(); x < cell.right(); ++x)
            if (QColor(img.pixel(x, y)) == want)
                ++near;
    EXPECT_GT(near, 5) << "label pixels in " << want.name().toStdString();
    // The label colour on the highlight must contrast at least as well as pure blue would.
    EXPECT_GE(contrastRatio(want, dark.color(QPalette::Highlight)),
              contrastRatio(QColor(0, 0, 255), dark.color(QPalette::Highlight)));
}
}

// The insertion entries say what a double-click does on this desktop.
struct InsertionEntryCase {
    const char *name;
    Platform::Insertion insertion;
    const char *glyph, *references; // the two entries' texts before the tab
};
void PrintTo(const InsertionEntryCase &c, std::ostream *os) { *os << c.name; }

class InsertionEntries : public ::testing::TestWithParam<InsertionEntryCase> {};
TEST_P(InsertionEntries, SayWhatADoubleClickDoesHere)
{
    const InsertionEntryCase &c = GetParam();
    MenuFixture f;
    // This must be set before the menu is made, because the texts are chosen while it is built.
    f.platform.insertionHere = c.insertion;
    for (auto site : {MainWindow::MenuSite::GlyphGrid, MainWindow::MenuSite::VariantGrid}) {
        std::unique_ptr<QMenu> menu = f.form->contextMenu(site);
        // section(tab, 0, 0) keeps what stands before the tab, so the gesture named after it is
        // not compared.
        EXPECT_EQ(f.entry(*menu, "insertGlyph")->text().section(QLatin1Char('\t'), 0, 0), u(c.glyph));
        EXPECT_EQ(f.entry(*menu, "insertReferences")->text().section(QLatin1Char('\t'), 0, 0), u(c.references));
    }
}
// The doubled ampersand is how a menu text shows a single one; one alone would mark the next
// character as the access key. The user reads "&#x…;".
INSTANTIATE_TEST_SUITE_P(Cases, InsertionEntries, ::testing::Values(
    InsertionEntryCase{"Pastes", Platform::Insertion::Pastes, "前のウィンドウに貼り付け", "&&#x…; 形式で前のウィンドウに貼り付け"},
    InsertionEntryCase{"AsksTheDesktopFirst", Platform::Insertion::PastesAfterConsent,
                       "前のウィンドウに貼り付け (デスクトップの許可を求めます)",
                       "&&#x…; 形式で前のウィンドウに貼り付け (デスクトップの許可を求めます)"},
    InsertionEntryCase{"CopiesOnly", Platform::Insertion::CopyOnly, "コピー (このデスクトップでは貼り付けまではできません)",
                       "&&#x…; 形式でコピー (このデスクトップでは貼り付けまではできません)"}),
    [](const auto &info) { return std::string(info.param.name); });
