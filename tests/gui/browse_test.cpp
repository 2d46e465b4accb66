// The main window over a fixture database: record browsing, selection,
// select-all, reordering, copy, insertion, the glyph rendering, and what it
// does when its database file or saved geometry goes bad.
#include "codepoint.h"
#include "dbformat.h"
#include "formfixture.h"
#include "glyphpainter.h"
#include "recordgrid.h"
#include "variantwindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using Column = RecordList::Column;

namespace {
// One base character with three different variation selectors, so the strings differ only in their
// last code point. A copy that loses the selector makes them equal.
const QString kE010F = QString::fromUtf8("邉\U000E010F");
const QString kE0110 = QString::fromUtf8("邉\U000E0110");
const QString kE0111 = QString::fromUtf8("邉\U000E0111");

// Takes column before row, like the pairs from f.cell(), while the model's index() wants row
// before column.
QPoint centre(GlyphGridView *g, int column, int row) { return g->visualRect(g->model()->index(row, column)).center(); }
// Asks the model for its highlight role, so no painting is needed. The order is column, row here
// too.
bool highlighted(const MainWindow &w, int column, int row)
{
    return w.glyphModel().index(row, column).data(GlyphModel::HighlightRole).toBool();
}
}

// Nothing has been searched or moved yet: what is checked is the state the constructor leaves. The
// count in the title is that of the listed glyphs, not of the records, of which the browse fixture
// has ten.
TEST(Browse, StartShowsTheFirstRecordsFamilyAndCount)
{
    FormFixture f{"schema.sql", "browse.sql"};
    EXPECT_EQ(f.current(), QStringLiteral("MJ000010"));
    EXPECT_EQ(f.title(), QStringLiteral("Glyvant　検索数 : 1 件"));
    EXPECT_EQ(Part<SearchBox>(*f.form, "searchBox")->text(), QStringLiteral("9089")); // not searched at start-up
    EXPECT_EQ(Part<QLineEdit>(*f.form, "codeLine")->text(), QStringLiteral(" MJ000010   U+4E00   "));
    EXPECT_EQ(Part<QLineEdit>(*f.form, "readingLine")->text(), QStringLiteral("  1 画　イチ・ひと"));
    EXPECT_TRUE(Part<QToolButton>(*f.form, "copyBaseButton")->isEnabled());
    EXPECT_TRUE(f.form->stayOnTop());
}

// Locating either form must list the same four entries in the same order. The marks alternate
// because entries 0 and 2 carry the code of the new form and the other two carry none.
TEST(Browse, OldAndNewFormsListedTogetherFromEitherSide)
{
    FormFixture f{"schema.sql", "browse.sql"};
    for (const char *ucs : {"U+5B66", "U+5B78"}) {
        ASSERT_TRUE(f.locate(Column::Ucs, ucs));
        EXPECT_EQ(f.listedCodes(), (QStringList{"MJ006930", "MJ006950", "MJ006931", "MJ006951"})) << ucs;
        QStringList marks;
        for (const auto &e : f.form->glyphs())
            marks << e.newForm;
        EXPECT_EQ(marks, (QStringList{"5B66", "", "5B66", ""}));
        EXPECT_EQ(f.titleCount(), 4);
    }
    // The last pass of the loop located U+5B78, so the current cell is that of its entry: index 1,
    // column 1 of row 0.
    EXPECT_EQ(f.cell(), std::make_pair(1, 0)); // 學 (MJ006950) is the second entry
}

// The cell follows from the record's index in its family: MJ028002 is the third of three, so
// column 2 of row 0.
TEST(Browse, FamilyWithoutPairSelectsTheCurrentGlyphAtItsIndex)
{
    FormFixture f{"schema.sql", "browse.sql"};
    ASSERT_TRUE(f.locate(Column::MJcode, "MJ028002"));
    EXPECT_EQ(f.listedCodes(), (QStringList{"MJ028000", "MJ028001", "MJ028002"}));
    for (const auto &e : f.form->glyphs())
        EXPECT_TRUE(e.newForm.isEmpty());
    EXPECT_EQ(f.cell(), std::make_pair(2, 0));
    EXPECT_EQ(Part<QLineEdit>(*f.form, "codeLine")->text(), QStringLiteral(" MJ028002   U+9089   U+E0111"));
    // The cells hold base and selector together, not the bare base character.
    EXPECT_EQ(f.cellText(0, 0), kE010F);
    EXPECT_EQ(f.cellText(2, 0), kE0111);
    // Three glyphs fit in one row, and the row height is checked with them because it belongs to
    // the same layout.
    EXPECT_EQ(Part<GlyphGridView>(*f.form, "glyphGrid")->model()->rowCount(), 1);
    EXPECT_EQ(Part<GlyphGridView>(*f.form, "glyphGrid")->rowHeight(0), 82);
}

TEST(Browse, SingleGlyphAndShortReading)
{
    FormFixture f{"schema.sql", "browse.sql"};
    ASSERT_TRUE(f.locate(Column::Ucs, "U+4E59"));
    EXPECT_EQ(f.listedCodes(), QStringList{"MJ000011"});
    EXPECT_EQ(f.cell(), std::make_pair(0, 0));
    // Nothing follows the wide space after the stroke count; the line must not show a leftover of
    // the record before.
    EXPECT_EQ(Part<QLineEdit>(*f.form, "readingLine")->text(), QStringLiteral("  1 画　"));
}

// A search without a hit empties the glyph side of the window but leaves the record list where it
// was.
TEST(Browse, EmptyResultDisplay)
{
    FormFixture f{"schema.sql", "browse.sql"};
    f.search(QStringLiteral("ない"));
    EXPECT_TRUE(f.form->glyphs().empty());
    EXPECT_EQ(f.titleCount(), 0);
    // The model still has one row without entries, so the grid does not vanish.
    EXPECT_EQ(Part<GlyphGridView>(*f.form, "glyphGrid")->model()->rowCount(), 1);
    EXPECT_TRUE(Part<QLineEdit>(*f.form, "codeLine")->text().isEmpty());
    EXPECT_FALSE(Part<QToolButton>(*f.form, "copyBaseButton")->isEnabled());
    EXPECT_FALSE(Part<QToolButton>(*f.form, "copyGlyphButton")->isEnabled());
    EXPECT_EQ(f.current(), QStringLiteral("MJ000010")); // the record list stays
    // and its next move shows a family again
    ASSERT_TRUE(f.locate(Column::Ucs, "U+4E59"));
    EXPECT_EQ(f.listedCodes(), QStringList{"MJ000011"});
}

// Reordering moves the current record to another row, and the window must follow it without
// listing a family anew. Title and codes are saved first to compare against.
TEST(Browse, CtrlClickOnTheTitleReordersKeepingRecordAndGrid)
{
    FormFixture f{"schema.sql", "browse.sql"};
    ASSERT_TRUE(f.locate(Column::MJcode, "MJ028001"));
    const QString title = f.title();
    const QStringList codes = f.listedCodes();
    RecordList &records = f.form->recordList();
    // recordTitleClicked gets only a column, so the modifiers come from the platform; the test
    // platform returns what is set here.
    f.platform.held = Qt::ControlModifier;
    f.form->recordTitleClicked(0);
    EXPECT_EQ(f.form->recordOrder(), RecordOrder::StrokesAndRadical);
    EXPECT_EQ(f.current(), QStringLiteral("MJ028001"));
    // The row numbers mean something else now: rows 0 and 2 are read from the list in its new
    // order, while the current record is still the one located.
    EXPECT_EQ(records.row(0).mjcode, QStringLiteral("MJ000010"));
    EXPECT_EQ(records.row(2).mjcode, QStringLiteral("MJ057000")); // 5 strokes after the two of 1
    EXPECT_EQ(f.title(), title);
    EXPECT_EQ(f.listedCodes(), codes);
    // The view's own selection must move along with the list's current row.
    EXPECT_EQ(Part<RecordGrid>(*f.form, "recordGrid")->currentIndex().row(), records.current());
    // the header click, as the user makes it
    f.form->show();
    QHeaderView *header = Part<RecordGrid>(*f.form, "recordGrid")->horizontalHeader();
    // Five pixels into the first section, clear of its edge. The event itself carries no modifier:
    // Ctrl is still set in f.platform.held, so this second click switches back to code-point
    // order.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(0) + 5, 5));
    EXPECT_EQ(f.form->recordOrder(), RecordOrder::CodePoint);
    EXPECT_EQ(records.row(2).mjcode, QStringLiteral("MJ006930"));
    EXPECT_EQ(f.current(), QStringLiteral("MJ028001"));
    // No modifier, or Ctrl together with Shift or Alt, must leave the order alone: the test is for
    // Ctrl by itself, not for Ctrl among others.
    for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers{}, Qt::ShiftModifier | Qt::ControlModifier,
                                    Qt::ControlModifier | Qt::AltModifier}) {
        f.platform.held = m;
        f.form->recordTitleClicked(0);
        EXPECT_EQ(f.form->recordOrder(), RecordOrder::CodePoint) << KeysText(m);
    }
    // Ctrl alone again, so that a refusal can only come from the column number.
    f.platform.held = Qt::ControlModifier;
    f.form->recordTitleClicked(1); // only the first column reacts
    EXPECT_EQ(f.form->recordOrder(), RecordOrder::CodePoint);
    // a move by the user shows its family: the reordering left nothing behind
    ASSERT_TRUE(f.locate(Column::Ucs, "U+4E59"));
    EXPECT_EQ(f.listedCodes(), QStringList{"MJ000011"});
}

// An exception halfway through a reordering must not leave the window in the middle of one.
TEST(Browse, FailedReorderLeavesRecordMovesShowingFamilies)
{
    FormFixture f{"schema.sql", "browse.sql"};
    f.form->characterData().close(); // the next open fails
    f.platform.held = Qt::ControlModifier;
    EXPECT_THROW(f.form->recordTitleClicked(0), DbError);
    // The database and the list are both opened again by hand, as the failed reordering left no
    // usable rows to move in.
    f.form->characterData().open(f.db.path());
    f.form->recordList().open(RecordOrder::CodePoint);
    // Had the reordering left the display of families held back, this move would still show the
    // earlier list.
    ASSERT_TRUE(f.locate(Column::Ucs, "U+9089"));
    EXPECT_EQ(f.listedCodes(), (QStringList{"MJ028000", "MJ028001", "MJ028002"}));
}

// Clicking the row that is already current changes no index, so a window listening only to changes
// of the row would miss it.
TEST(Browse, ClickOnTheCurrentRecordShowsItsGlyphsAgain)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    f.search(QStringLiteral("0"), Qt::ShiftModifier); // every radical
    // Ten glyphs are listed now while the record list still stands on its first row; the click has
    // to bring the list back to that record's single glyph.
    EXPECT_EQ(f.titleCount(), 10);
    f.form->show();
    RecordGrid *grid = Part<RecordGrid>(*f.form, "recordGrid");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    EXPECT_EQ(f.listedCodes(), QStringList{"MJ000010"});
    EXPECT_EQ(f.titleCount(), 1);
}

// Three glyphs fill columns 0 to 2, so column 4 is an empty cell.
TEST(GlyphGrid, EmptyCellsRefuseSelection)
{
    FormFixture f{"schema.sql", "browse.sql"};
    ASSERT_TRUE(f.locate(Column::MJcode, "MJ028001"));
    f.form->resize(561, 515);
    GlyphGridView *g = Part<GlyphGridView>(*f.form, "glyphGrid");
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centre(g, 4, 0));
    // The refused click leaves the current cell at column 1, yet the code line and the copy button
    // already behave as if nothing were picked.
    EXPECT_EQ(f.cell(), std::make_pair(1, 0));
    EXPECT_TRUE(Part<QLineEdit>(*f.form, "codeLine")->text().isEmpty());
    EXPECT_FALSE(Part<QToolButton>(*f.form, "copyGlyphButton")->isEnabled());
    // Picking a cell with a glyph brings both back, so the refusal leaves no lasting state.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centre(g, 2, 0));
    EXPECT_EQ(f.cell(), std::make_pair(2, 0));
    EXPECT_EQ(Part<QLineEdit>(*f.form, "codeLine")->text(), QStringLiteral(" MJ028002   U+9089   U+E0111"));
}

// Follows the select-all state from its start to the two ways it ends here: an arrow key and a
// click.
TEST(GlyphGrid, SelectAllCopyAndLeaving)
{
    FormFixture f{"schema.sql", "browse.sql"};
    ASSERT_TRUE(f.locate(Column::MJcode, "MJ028001"));
    GlyphGridView *g = Part<GlyphGridView>(*f.form, "glyphGrid");
    QTest::keyClick(g, Qt::Key_A);
    EXPECT_TRUE(f.form->glyphModel().allSelected());
    EXPECT_TRUE(Part<QLineEdit>(*f.form, "codeLine")->text().isEmpty());
    // The highlight covers the cells with a glyph, 0 to 2, and stops before the empty cell in
    // column 3.
    EXPECT_TRUE(highlighted(*f.form, 0, 0) && highlighted(*f.form, 2, 0));
    EXPECT_FALSE(highlighted(*f.form, 3, 0));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(g, Qt::Key_C); // no Ctrl needed in this state
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kE010F + kE0110 + kE0111);
    f.platform.held = Qt::ShiftModifier;
    // In this state the base copy covers the whole list. The three glyphs share one base, so its
    // reference comes three times and the selectors are dropped.
    f.form->copyBase();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("&#x9089;&#x9089;&#x9089;"));
    f.platform.held = {};
    QTest::keyClick(g, Qt::Key_Left); // onto an empty cell: refused, but the state ends
    EXPECT_FALSE(f.form->glyphModel().allSelected());
    // Selected again, since the arrow key has just ended the state; now a click has to end it and
    // pick its cell as well.
    QTest::keyClick(g, Qt::Key_A);
    f.form->resize(561, 515);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centre(g, 1, 0));
    EXPECT_FALSE(f.form->glyphModel().allSelected());
    EXPECT_EQ(Part<QLineEdit>(*f.form, "codeLine")->text(), QStringLiteral(" MJ028001   U+9089   U+E0110"));
}

// With a single glyph there is nothing more to select, so A does not enter the select-all state
// and C keeps needing Ctrl.
TEST(GlyphGrid, KeyAWithOneGlyphAndCtrlC)
{
    FormFixture f{"schema.sql", "browse.sql"};
    GlyphGridView *g = Part<GlyphGridView>(*f.form, "glyphGrid");
    // The spy tells a key that asked for no copy from one whose copy failed; the clipboard alone
    // would look the same.
    QSignalSpy copies(g, &GlyphGridView::copyRequested);
    QTest::keyClick(g, Qt::Key_A);
    EXPECT_FALSE(f.form->glyphModel().allSelected());
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(g, Qt::Key_C);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before")); // C alone copies nothing
    EXPECT_EQ(copies.count(), 0);
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("一"));
    // Event and keyboard state agree on Shift here; KeysCarryTheirOwnShift covers the case where
    // they differ.
    f.platform.held = Qt::ShiftModifier | Qt::ControlModifier;
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("&#x4E00;"));
    // One request for Ctrl+C and one for Ctrl+Shift+C; the two plain keys before added none.
    EXPECT_EQ(copies.count(), 2);
}

// Walks the two buttons through the modifiers. The glyph button copies base and selector, the base
// button drops the selector.
TEST(Copy, ButtonsPlainReferencesAndNothingToCopy)
{
    FormFixture f{"schema.sql", "browse.sql"};
    ASSERT_TRUE(f.locate(Column::MJcode, "MJ028001"));
    QClipboard *cb = QGuiApplication::clipboard();
    Part<QToolButton>(*f.form, "copyGlyphButton")->click();
    EXPECT_EQ(cb->text(), kE0110);
    Part<QToolButton>(*f.form, "copyBaseButton")->click();
    EXPECT_EQ(cb->text(), QStringLiteral("邉"));
    f.platform.held = Qt::ShiftModifier;
    Part<QToolButton>(*f.form, "copyGlyphButton")->click();
    // One reference for each code point, so a glyph with a selector gives two.
    EXPECT_EQ(cb->text(), QStringLiteral("&#x9089;&#xE0110;"));
    f.platform.held = Qt::ControlModifier | Qt::AltModifier; // Ctrl or Alt change nothing
    Part<QToolButton>(*f.form, "copyGlyphButton")->click();
    EXPECT_EQ(cb->text(), kE0110);
    ASSERT_TRUE(f.locate(Column::Ucs, "U+20B9F"));
    f.platform.held = {};
    Part<QToolButton>(*f.form, "copyBaseButton")->click();
    EXPECT_EQ(cb->text(), QString::fromUtf8("𠮟"));
    // U+20B9F lies beyond the basic plane: less 0x10000 it is 0x10B9F, which splits into the
    // surrogates D842 and DF9F. A copy cut to one unit would fail here.
    EXPECT_EQ(cb->text().size(), 2);

    f.search(QStringLiteral("ない")); // nothing listed: silent, clipboard kept
    f.form->copyGlyph();
    EXPECT_EQ(cb->text(), QString::fromUtf8("𠮟"));
    EXPECT_TRUE(f.form->lastError().isEmpty());
}

// Clicks refuse empty cells, so the state has to be forced past that check. Column 4 of row 0 is
// index 4, while the three entries end at index 2.
TEST(Copy, WarningWhenTheCurrentCellHoldsNoGlyph)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    f.listHentaigana("0");                           // three entries in five columns
    EXPECT_EQ(f.form->glyphModel().columnCount(), 5);
    Part<GlyphGridView>(*f.form, "glyphGrid")->setCurrentCellUnchecked(4, 0); // a cell whose index lies past the list
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    f.form->copyGlyph();
    // The message is the sign that the copy was refused, and the clipboard shows that nothing was
    // cleared before the refusal.
    EXPECT_EQ(f.form->lastError(), QStringLiteral("文字が選択されていません．"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_FALSE(f.form->glyphModel().entryAt(f.form->glyphModel().index(0, 4)).has_value());
}

// The modifiers choose between copying and opening a page, so the action is called directly with
// the platform's keyboard state set before each call.
TEST(DoubleClick, LookupsAndInsertionText)
{
    FormFixture f{"schema.sql", "browse.sql"};
    ASSERT_TRUE(f.locate(Column::Ucs, "U+20B9F"));
    f.platform.held = Qt::ControlModifier; // the base character
    f.form->actOnDoubleClickedGlyph();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("𠮟"));
    f.platform.held = Qt::AltModifier; // Unihan
    f.form->actOnDoubleClickedGlyph();
    f.platform.held = Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier; // all three: nothing
    f.form->actOnDoubleClickedGlyph();
    // One page after three calls: Ctrl only copied, Alt opened one, and the three together did
    // nothing.
    ASSERT_EQ(f.platform.opened.size(), 1);
    EXPECT_TRUE(f.platform.opened[0].endsWith(QStringLiteral("codepoint=20B9F")));
    f.form->show();
    QTest::mouseClick(Part<ClickableIcon>(*f.form, "mjSearchIcon"), Qt::LeftButton);
    EXPECT_EQ(f.platform.opened.last(), QStringLiteral("https://moji.or.jp/mojikibansearch/detail"));
}

// The same action reached through a real double-click. The page is asked for by the base code
// alone: the selector of MJ028001 is not part of it.
TEST(DoubleClick, OnTheGridActs)
{
    FormFixture f{"schema.sql", "browse.sql"};
    ASSERT_TRUE(f.locate(Column::MJcode, "MJ028001"));
    f.form->resize(561, 515);
    f.platform.held = Qt::AltModifier;
    QTest::mouseDClick(Part<GlyphGridView>(*f.form, "glyphGrid")->viewport(), Qt::LeftButton, {}, centre(Part<GlyphGridView>(*f.form, "glyphGrid"), 1, 0));
    ASSERT_EQ(f.platform.opened.size(), 1);
    EXPECT_TRUE(f.platform.opened[0].endsWith(QStringLiteral("codepoint=9089")));
}

TEST(Settings, CloseWritesTheFourKeys)
{
    FormFixture f{"schema.sql", "browse.sql"};
    // The selector takes two UTF-16 units and the text holds a space, so cutting it at a unit or
    // at a blank would show after the round trip.
    Part<SearchBox>(*f.form, "searchBox")->setText(QString::fromUtf8("邉\U000E0110 を"));
    f.form->close();
    const WindowSettings s = LoadWindowSettings(f.settingsDir.filePath(QStringLiteral("glyvant.ini")));
    EXPECT_EQ(s.Text, QString::fromUtf8("邉\U000E0110 を"));
    EXPECT_GT(s.Height, 0);
}

// The path runs through the database file as if that were a folder, so creating the folder fails
// whatever rights the test runs with.
TEST(Settings, UnwritableSettingsFileIsReportedAndTheWindowStillCloses)
{
    FixtureDb db{"schema.sql", "browse.sql"};
    TestPlatform platform;
    // A folder that cannot be made: a file holds its name.
    MainWindowOptions o = TestWindowOptions(db.path(), db.path() + QStringLiteral("/glyvant.ini"), platform);
    MainWindow form(o);
    form.show();
    // A failed save must not keep the window open: close() still returns true, and the failure is
    // found in lastError.
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(form.lastError().contains(QStringLiteral("設定ファイル")));
}

// Reading and writing use two different files here: the first start takes its values from one, and
// closing writes the other.
TEST(Settings, FileReadBesideTheProgramAndTheUsersOwnWritten)
{
    FixtureDb db{"schema.sql", "browse.sql"};
    QTemporaryDir dir;
    const QString beside = dir.filePath(QStringLiteral("glyvant.ini"));
    // Left 30, Top 40, Height 300: the position is checked again below once the window is shown.
    ASSERT_TRUE(SaveWindowSettings(beside, WindowSettings{30, 40, 300, QStringLiteral("学"), true}));
    {
        QFile f(beside);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray saved = f.readAll();
        // The first two bytes are the byte order mark; what follows is UTF-16, two bytes a unit,
        // hence the halved size. The lookup section is appended as text because WindowSettings has
        // no field for it.
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(saved.constData() + 2),
                                                (saved.size() - 2) / 2)
                             + QStringLiteral("[Lookup]\r\nMJSearchBaseURL=https://example.org/mj\r\n");
        f.close();
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The mark goes back by hand, since the string was built without it. Taking the units as
        // they lie in memory needs a little-endian machine.
        f.write("\xFF\xFE", 2);
        f.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    }
    QFile in(beside);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // Kept as raw bytes, so that even a harmless rewrite with equal values would be noticed at the
    // end.
    const QByteArray before = in.readAll();
    in.close();
    const QString own = dir.filePath(QStringLiteral("home/.config/glyvant/glyvant.ini")); // a new account: no folder
    TestPlatform platform;
    MainWindowOptions o = TestWindowOptions(db.path(), own, platform);
    // Set after TestWindowOptions, which was given the user's own file; this changes just the file
    // that is read.
    o.settingsFiles.read = beside;
    MainWindow form(o);
    form.show();
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(30, 40));
    EXPECT_EQ(Part<SearchBox>(form, "searchBox")->text(), QStringLiteral("学"));
    form.openMJSearch();
    // The base taken from the file is followed by the fixed part of the path, so the value was
    // really used and not merely loaded.
    EXPECT_EQ(platform.opened.value(0), QStringLiteral("https://example.org/mj/mojikibansearch/detail"));
    Part<SearchBox>(form, "searchBox")->setText(QStringLiteral("mine"));
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(form.lastError().isEmpty()) << form.lastError().toStdString();
    EXPECT_EQ(LoadWindowSettings(own).Text, QStringLiteral("mine"));
    const LookupBases kept = LoadStoredSettings(own).lookup;
    // The user changed nothing about lookups, but from now on the own file is a complete one, so
    // the value has to be carried over into it.
    EXPECT_EQ(kept.MJSearchBaseURL, QStringLiteral("https://example.org/mj"));
    // Qt reports the rights of the owner and those of the current user apart. For a folder of
    // one's own both sets appear, so access for the owner alone shows as six flags.
    const auto userOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                          | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    EXPECT_EQ(QFileInfo(QFileInfo(own).absolutePath()).permissions(), userOnly);
    // The same QFile is opened afresh: it was closed after the first reading, so this sees what is
    // on disk now.
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), before); // the file read is never written
}

// The file exists and can be read but is no database, so the failure comes from its content and
// not from a missing path.
TEST(Database, UnusableFileGivesAMessageAndAWindowThatStillWorks)
{
    QTemporaryDir dir;
    QFile junk(dir.filePath(QStringLiteral("IPAmj.db3")));
    junk.open(QIODevice::WriteOnly);
    junk.write("not sqlite at all");
    junk.close();
    TestPlatform platform;
    MainWindowOptions o = TestWindowOptions(junk.fileName(), dir.filePath(QStringLiteral("glyvant.ini")), platform);
    MainWindow form(o);
    // The constructor must finish and keep the message; the rest of the test uses the window
    // without a single record.
    EXPECT_TRUE(form.lastError().contains(QStringLiteral("データベースを開けませんでした")));
    Part<SearchBox>(form, "searchBox")->setText(QStringLiteral("9089"));
    Part<QToolButton>(form, "searchButton")->click(); // a message, no crash
    // Both calls usually lean on a current record, which this window never had.
    form.relocateCurrentRecord();
    form.copyBase();
    EXPECT_TRUE(form.close());
}

// Compares drawn pixels as well as glyph indexes: different indexes alone would not show that the
// drawing uses them.
TEST(GlyphPainter, SelectorsPickTheirOwnGlyph)
{
    QFont font(QStringLiteral("IPAmj明朝"));
    font.setPixelSize(64);
    GlyphPainter p(font);
    ASSERT_TRUE(p.valid()) << "the IPAmj Mincho font is not installed";
    // Same size, white ground and black text every time, so two images are equal exactly when the
    // same shape was drawn.
    auto render = [&](const QString &text) {
        QImage img(80, 80, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        p.draw(painter, QRectF(0, 0, 80, 80), text, Qt::black);
        return img;
    };
    // The yardstick for a selector without a glyph of its own, which must fall back to this shape
    // and not to an empty box.
    const QImage base = render(QStringLiteral("邉"));
    EXPECT_NE(p.glyphIndexes(kE010F), p.glyphIndexes(kE0110));
    EXPECT_NE(render(kE010F), render(kE0110));
    // a selector the font does not map draws the base glyph
    EXPECT_EQ(render(QString::fromUtf8("邉\U000E01EF")), base);
    EXPECT_NE(render(kE0110), base);
}

// Double-clicking bare bar space flips the setting, and doing it twice must lead back to the
// start.
TEST(Frame, DoubleClickOnTheTopBarTogglesStayOnTop)
{
    FormFixture f{"schema.sql", "browse.sql"};
    f.form->show();
    QWidget *bar = f.form->findChild<QWidget *>(QStringLiteral("topBar"));
    ASSERT_NE(bar, nullptr);
    const QPoint empty(330, 40); // between the buttons
    // If a button lay at this point, the rest of the test would no longer be about the bar itself.
    ASSERT_EQ(bar->childAt(empty), nullptr);
    QTest::mouseDClick(bar, Qt::LeftButton, {}, empty);
    EXPECT_FALSE(f.form->stayOnTop());
    // Read from the native window's flags: stayOnTop() alone could change without the window
    // system ever hearing of it.
    EXPECT_FALSE(f.form->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(Part<QToolButton>(*f.form, "stayOnTopMark")->isChecked()); // still shown: the way back on stays in sight
    EXPECT_TRUE(Part<QToolButton>(*f.form, "stayOnTopMark")->isVisible());
    QTest::mouseDClick(bar, Qt::LeftButton, {}, empty);
    EXPECT_TRUE(f.form->stayOnTop());
    EXPECT_TRUE(f.form->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    // a double-click on a button is the button's
    QTest::mouseDClick(bar, Qt::LeftButton, {}, Part<QToolButton>(*f.form, "hentaiganaButton")->geometry().center());
    // The setting was on before this double-click, so still being on shows that the bar did not
    // take it as its own.
    EXPECT_TRUE(f.form->stayOnTop());
}

// Minimum and maximum width are the same 561, so a resize to 700 is clipped while the height of
// 600 is taken as given.
TEST(Frame, WidthIsFixedHeightIsFree)
{
    FormFixture f{"schema.sql", "browse.sql"};
    EXPECT_EQ(f.form->minimumWidth(), 561);
    EXPECT_EQ(f.form->maximumWidth(), 561);
    f.form->resize(700, 600);
    EXPECT_EQ(f.form->width(), 561);
    EXPECT_EQ(f.form->height(), 600);
}

// With no modifier held a double-click asks for insertion into another program. Where that cannot
// be done, the glyph must still be left on the clipboard for pasting by hand.
TEST(Insertion, WithoutAnXServerTheTextStaysOnTheClipboardWithANotice)
{
    FormFixture f{"schema.sql", "browse.sql"};
    QSignalSpy started(&f.platform, &Platform::insertionStarted);
    QSignalSpy impossible(&f.platform, &Platform::insertionImpossible);
    ASSERT_TRUE(f.locate(Column::MJcode, "MJ028001"));
    f.form->actOnDoubleClickedGlyph();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kE0110);
    // Exactly one notice, asserted before its argument is read, as at(0) needs an entry.
    ASSERT_EQ(impossible.count(), 1);
    EXPECT_TRUE(impossible.at(0).at(0).toString().contains(QStringLiteral("クリップボード")));
    EXPECT_EQ(started.count(), 0);
    // An attempt that never started must not have changed the window's stacking either.
    EXPECT_TRUE(f.form->stayOnTop());
}

// ---- the clipboard after select-all: the program's copy only ----

namespace {
// Builds the expected text apart from the program's own reference code. It goes by code points, so
// 𠮟 gives one reference, &#x20B9F;, and not two for its surrogates. Zeros are left out.
QString refsOf(const QStringList &cells)
{
    QString s;
    for (const QString &c : cells)
        for (char32_t cp : TextToUCS4(c))
            if (cp)
                s += QStringLiteral("&#x") + HexCode(cp) + QLatin1Char(';');
    return s;
}
}

struct GridKeyCase {
    // More than a label: the tests compare it with "CtrlInsert" to choose the Insert key over C,
    // so renaming that case changes which key is sent.
    const char *name;
    Qt::KeyboardModifiers mods;
    bool references; // else the glyphs; nothing at all when keep is set
    // Wins over references: the clipboard is expected to hold what it held before.
    bool keep;
};
// Found by GoogleTest when it prints a parameter, so a failure names the case instead of dumping
// its bytes.
void PrintTo(const GridKeyCase &c, std::ostream *os) { *os << c.name; }
class CopyKeysAfterSelectAll : public ::testing::TestWithParam<GridKeyCase> {};
// One table for both grids. Plain C is in it because it copies in the select-all state, though it
// copies nothing outside it.
const auto kCopyKeyCases = ::testing::Values(
    GridKeyCase{"CtrlC", Qt::ControlModifier, false, false},
    GridKeyCase{"CtrlShiftC", Qt::ControlModifier | Qt::ShiftModifier, true, false},
    GridKeyCase{"C", Qt::NoModifier, false, false},
    GridKeyCase{"CtrlInsert", Qt::ControlModifier, false, true});

TEST_P(CopyKeysAfterSelectAll, MainGridCopiesEveryGlyph)
{
    const GridKeyCase &c = GetParam();
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    f.listHentaigana("か"); // two columns, the last cell holds a glyph
    GlyphGridView *g = Part<GlyphGridView>(*f.form, "glyphGrid");
    QStringList cells;
    // Reads row by row in two columns: i = 0, 1, 2, 3 gives (0,0), (1,0), (0,1), (1,1), the order
    // in which the copy joins them.
    for (int i = 0; i < 4; ++i)
        cells << f.cellText(i % 2, i / 2);
    // A precondition of the test: the copy is meant to be tried with a glyph in the very last
    // cell.
    ASSERT_FALSE(cells.last().isEmpty());
    QTest::keyClick(g, Qt::Key_A);
    ASSERT_TRUE(f.form->glyphModel().allSelected());
    // A known text, so that a key that copies nothing can be told from one that clears the
    // clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(g, QLatin1String(c.name) == QLatin1String("CtrlInsert") ? Qt::Key_Insert : Qt::Key_C, c.mods);
    const QString want = c.keep ? QStringLiteral("before") : c.references ? refsOf(cells) : cells.join(QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), want);
}

// The same cases on the variant window, built alone with the fixture's platform and no main window
// behind it.
TEST_P(CopyKeysAfterSelectAll, VariantGridCopiesEveryGlyph)
{
    const GridKeyCase &c = GetParam();
    FormFixture f{"schema.sql", "browse.sql"};
    VariantWindow variants(f.platform);
    // A message box would wait for a click and stall the test run.
    variants.showErrors = false;
    const QStringList cells{"学", "學", "斈", "𠮟", "邉"}; // five in five columns: the last cell holds one
    variants.showVariants(cells, QStringLiteral("学"));
    QTest::keyClick(Part<GlyphGridView>(variants, "variantGrid"), Qt::Key_A);
    ASSERT_TRUE(variants.selectedAll());
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(Part<GlyphGridView>(variants, "variantGrid"), QLatin1String(c.name) == QLatin1String("CtrlInsert") ? Qt::Key_Insert : Qt::Key_C,
                    c.mods);
    // 𠮟 is among the cells, so the expected references also cover a character of two UTF-16 units.
    const QString want = c.keep ? QStringLiteral("before") : c.references ? refsOf(cells) : cells.join(QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), want);
}
// The name becomes part of the test's name, where GoogleTest accepts letters, digits and
// underscores and wants no two alike.
INSTANTIATE_TEST_SUITE_P(Cases, CopyKeysAfterSelectAll, kCopyKeyCases,
                         [](const auto &info) { return std::string(info.param.name); });

// The clipboard text is set once and checked after both keys and the button, so each of them has
// to leave it alone.
TEST(Copy, CtrlCWhenNothingCanBeCopiedKeepsTheClipboard)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    f.listHentaigana("0");                           // three entries in five columns
    Part<GlyphGridView>(*f.form, "glyphGrid")->setCurrentCellUnchecked(4, 0); // a cell whose index lies past the list
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(Part<GlyphGridView>(*f.form, "glyphGrid"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    QTest::keyClick(Part<GlyphGridView>(*f.form, "glyphGrid"), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    // the copy button in that state says nothing was copied, and copies nothing
    Part<QToolButton>(*f.form, "copyGlyphButton")->click();
    EXPECT_EQ(f.form->lastError(), QStringLiteral("文字が選択されていません．"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

// Keyboard state and key event disagree on purpose: the references can only come from the Shift in
// the event.
TEST(Copy, KeysCarryTheirOwnShift)
{
    FormFixture f{"schema.sql", "browse.sql"};
    f.platform.held = {}; // the keyboard state says nothing is held
    ASSERT_TRUE(f.locate(Column::MJcode, "MJ028001"));
    QTest::keyClick(Part<GlyphGridView>(*f.form, "glyphGrid"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("&#x9089;&#xE0110;"));
    // the same key in the search box, with no text selected there
    QGuiApplication::clipboard()->clear();
    // With text selected there, the key would copy the search box's own text instead of the glyph.
    Part<SearchBox>(*f.form, "searchBox")->deselect();
    QTest::keyClick(Part<SearchBox>(*f.form, "searchBox"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("&#x9089;&#xE0110;"));
}

// ---- a database file changed under the running program ----

struct ChangedCase {
    const char *name;
    // Gets the path of a database the window already has open.
    std::function<void(const QString &path)> change;
    // When false, no message is demanded, but none is forbidden either.
    bool reported;
    const char *said = ""; // a word of the message
};
void PrintTo(const ChangedCase &c, std::ostream *os) { *os << c.name; }
class DatabaseChangedUnderTheWindow : public ::testing::TestWithParam<ChangedCase> {};
// The fixture opens the window first and the file is changed afterwards, so the open connection
// meets the damage in the middle of its work.
TEST_P(DatabaseChangedUnderTheWindow, ReportedLikeAnyErrorAndTheWindowGoesOn)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    GetParam().change(f.db.path());
    f.search(QStringLiteral("木"), Qt::ControlModifier); // tables the window has not read yet
    if (GetParam().reported) {
        EXPECT_FALSE(f.form->lastError().isEmpty());
        EXPECT_TRUE(f.form->lastError().contains(QString::fromUtf8(GetParam().said))) << f.form->lastError().toStdString();
        EXPECT_TRUE(f.form->lastError().contains(QStringLiteral("起動し直して"))) << "how to recover";
    }
    // Checked for every case, reported or not: the window still takes input, closes and saves what
    // was typed.
    Part<SearchBox>(*f.form, "searchBox")->setText(QStringLiteral("keep me"));
    EXPECT_TRUE(f.form->close());
    EXPECT_EQ(LoadWindowSettings(f.settingsDir.filePath(QStringLiteral("glyvant.ini"))).Text, QStringLiteral("keep me"));
}
// The first two cases lose pages the database needs and must be reported. The third puts a whole
// other database in place, which may well be readable.
INSTANTIATE_TEST_SUITE_P(Cases, DatabaseChangedUnderTheWindow, ::testing::Values(
    ChangedCase{"Truncated", [](const QString &p) { QFile(p).resize(0); }, true, "ディスク上で変更されました"},
    ChangedCase{"CutInHalf", [](const QString &p) { QFile(p).resize(QFileInfo(p).size() / 2); }, true,
                "ディスク上で変更されました"},
    ChangedCase{"OverwrittenInPlace",
                [](const QString &p) {
                    // Lives until the end of this function, which is long enough for its bytes to
                    // be read and written over the open file.
                    FixtureDb other{"schema.sql", "search.sql"};
                    QFile in(other.path()), out(p);
                    in.open(QIODevice::ReadOnly);
                    out.open(QIODevice::ReadWrite | QIODevice::Truncate); // as cp does: same file, new bytes
                    out.write(in.readAll());
                },
                false}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- saved geometry ----

struct GeometryCase {
    const char *name;
    const char *saved; // the MainForm lines
};
void PrintTo(const GeometryCase &c, std::ostream *os) { *os << c.name; }
class SavedGeometry : public ::testing::TestWithParam<GeometryCase> {};
// A saved position may come from another screen or be nonsense. The window has to end up wholly
// visible, and so does the geometry it saves in turn.
TEST_P(SavedGeometry, WindowOpensWhollyOnTheScreen)
{
    FixtureDb db{"schema.sql", "browse.sql"};
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("glyvant.ini"));
    ASSERT_TRUE(SaveWindowSettings(ini, WindowSettings{}));
    QFile f(ini);
    // WriteOnly truncates, so only the section written here remains in the file.
    f.open(QIODevice::WriteOnly);
    const QString text = QStringLiteral("[MainForm]\r\n") + QString::fromLatin1(GetParam().saved);
    // Byte order mark first, then the UTF-16 units as bytes, two for each unit.
    f.write("\xFF\xFE", 2);
    f.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    f.close();
    TestPlatform platform;
    MainWindowOptions o = TestWindowOptions(db.path(), ini, platform);
    MainWindow form(o);
    form.show();
    const QRect screen = form.screen()->availableGeometry();
    // placed again once the frame is known, as under a window manager
    (void)QTest::qWaitFor([&] { return screen.contains(form.frameGeometry()); }, 2000);
    // The result of the wait is dropped on purpose: the check below repeats the condition and
    // prints the frame when it fails.
    const QRect frame = form.frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height() << " on " << screen.width() << "x" << screen.height();
    // A frame squeezed to almost nothing would also lie on the screen, so the height needs a lower
    // bound of its own.
    EXPECT_GE(form.height(), 200);
    form.close();
    const WindowSettings again = LoadWindowSettings(ini);
    // The width is borrowed from the frame, since the window's width is fixed and the saved values
    // tested here are Left, Top and Height.
    EXPECT_TRUE(screen.contains(QRect(again.Left, again.Top, frame.width(), again.Height)));
}
// The last two cases hold the limits of a 32-bit int. Adding the window's width of 561 to the
// highest Left would overflow, so it must be bounded before it is added to.
INSTANTIATE_TEST_SUITE_P(Cases, SavedGeometry, ::testing::Values(
    GeometryCase{"FarRight", "Left=50000\r\nTop=10\r\n"},
    GeometryCase{"FarLeft", "Left=-5000\r\nTop=10\r\n"},
    GeometryCase{"FromALargerScreen", "Left=3000\r\nTop=1800\r\nHeight=554\r\n"},
    GeometryCase{"VeryTall", "Left=10\r\nTop=10\r\nHeight=99999\r\n"},
    GeometryCase{"LowestHeight", "Left=10\r\nTop=10\r\nHeight=-2147483648\r\n"},
    GeometryCase{"HighestEverything", "Left=2147483647\r\nTop=2147483647\r\nHeight=2147483647\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// Zero is a real position at the screen's edge and must not be taken for a value that was never
// saved.
TEST(SavedGeometry, LeftZeroIsAPosition)
{
    FixtureDb db{"schema.sql", "browse.sql"};
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("glyvant.ini"));
    ASSERT_TRUE(SaveWindowSettings(ini, WindowSettings{0, 20, 300, QStringLiteral("x")}));
    TestPlatform platform;
    MainWindowOptions o = TestWindowOptions(db.path(), ini, platform);
    MainWindow form(o);
    form.show();
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(0, 20));
}

// ---- databases from elsewhere: a damaged record pack, a newer format ----

namespace {
// The browse fixture's rows in code-point order, packed as the builder
// does, with the count given.
QByteArray BrowsePack(uint32_t count)
{
    // A database of its own, filled from the same script, so the pack holds the very rows the
    // window will find in its table.
    FixtureDb fx{"schema.sql", "browse.sql"};
    Database db;
    db.open(fx.path());
    Statement st(db, "select MJcode, ucs, font from mj order by ucsnum, ivs");
    QByteArray b;
    // Four bytes, lowest first: a count of 10 becomes 0A 00 00 00. It is the caller's number, not
    // the number of rows that follow.
    for (int i = 0; i < 4; ++i)
        b.append(char((count >> (8 * i)) & 0xFF));
    while (st.next()) {
        // Each row starts with its three lengths, then come the three texts without separators.
        // MJ000010 gives a length byte of 8; one byte allows no text over 255 bytes.
        for (int c = 0; c < 3; ++c)
            b.append(char(st.utf8(c).size()));
        for (int c = 0; c < 3; ++c)
            b.append(st.utf8(c).data(), qsizetype(st.utf8(c).size()));
    }
    return b;
}
struct OpenedWindow {
    explicit OpenedWindow(const QString &sql) : db(sql)
    {
        MainWindowOptions o = TestWindowOptions(db.path(), settings.filePath(QStringLiteral("glyvant.ini")), platform);
        form = std::make_unique<MainWindow>(o);
    }
    // The order of these members matters: they are destroyed from last to first, so the window
    // goes before the platform, the settings folder and the database it was built with.
    FixtureDb db;
    QTemporaryDir settings;
    TestPlatform platform;
    std::unique_ptr<MainWindow> form;
};
}

struct PackAtStartCase {
    const char *name;
    // The count written at the head of the pack; the rows after it stay the same ten in every
    // case.
    uint32_t count;
    // SQL run after the pack is stored, to spoil the pack or the table behind it.
    const char *then;
};
void PrintTo(const PackAtStartCase &c, std::ostream *os) { *os << c.name; }
class RecordPackAtStart : public ::testing::TestWithParam<PackAtStartCase> {};
// A pack that cannot be used must cost the user nothing: in every case the same ten rows appear,
// and no error is shown.
TEST_P(RecordPackAtStart, AnyDamageGivesTheTablesRowsAndAWindowThatWorks)
{
    const PackAtStartCase &c = GetParam();
    // The pack goes in as a hex literal, in the one row with ord 0, and the extra statement runs
    // last.
    OpenedWindow w(FixtureText("schema.sql") + FixtureText("browse.sql")
                   + QStringLiteral("create table recordpack (ord integer primary key, rows blob not null);"
                                    "insert into recordpack values (0, X'%1'); pragma user_version=3; %2")
                         .arg(QString::fromLatin1(BrowsePack(c.count).toHex()), QString::fromUtf8(c.then)));
    EXPECT_TRUE(w.form->lastError().isEmpty()) << w.form->lastError().toStdString();
    RecordList &records = w.form->recordList();
    EXPECT_EQ(records.count(), 10);
    EXPECT_EQ(Part<RecordGrid>(*w.form, "recordGrid")->model()->rowCount(), 10);
    EXPECT_EQ(records.value(Column::MJcode), QStringLiteral("MJ000010"));
    EXPECT_EQ(ListedCodes(w.form->glyphs()), QStringList{"MJ000010"});
    // Row 0 must be found by its code as well as shown, so lookup and display have to agree on the
    // same rows.
    EXPECT_EQ(records.find(Column::MJcode, QStringLiteral("MJ000010")), 0) << "the first record is found again";
    // A move of the record list shows that record's family.
    ASSERT_TRUE(records.locate(Column::Ucs, QStringLiteral("U+9089")));
    EXPECT_EQ(ListedCodes(w.form->glyphs()), (QStringList{"MJ028000", "MJ028001", "MJ028002"}));
    EXPECT_TRUE(w.form->lastError().isEmpty()) << w.form->lastError().toStdString();
}
// A count of two billion cannot be true, as a row takes at least its three length bytes. In the
// last case the number of rows still matches and just one code differs, so comparing counts would
// not notice it.
INSTANTIATE_TEST_SUITE_P(Cases, RecordPackAtStart, ::testing::Values(
    PackAtStartCase{"Sound", 10, ""},
    PackAtStartCase{"CountOfTwoBillion", 0x7FFFFFFF, ""},
    PackAtStartCase{"CountOf577Million", 577090037, ""},
    PackAtStartCase{"PackRowMoved", 10, "update recordpack set ord=1;"},
    PackAtStartCase{"PackRowDeleted", 10, "delete from recordpack;"},
    PackAtStartCase{"PackTableDropped", 10, "drop table recordpack;"},
    PackAtStartCase{"TableChangedSincePacked", 10, "update mj set MJcode='MJ000009' where MJcode='MJ000011';"}),
    [](const auto &info) { return std::string(info.param.name); });

struct FormatCase {
    const char *name;
    // The number put into the file's user_version.
    int version;
    bool newer;
};
void PrintTo(const FormatCase &c, std::ostream *os) { *os << c.name; }
class DatabaseFormat : public ::testing::TestWithParam<FormatCase> {};
// A newer format is a notice and not an error: the window opens and says what may go wrong.
TEST_P(DatabaseFormat, NewerThanTheProgramIsSaidWithWhatMayNotWork)
{
    const FormatCase &c = GetParam();
    OpenedWindow w(FixtureText("schema.sql") + FixtureText("browse.sql") + FixtureText("addresses.sql")
                   + QStringLiteral("pragma user_version=%1;").arg(c.version));
    EXPECT_TRUE(w.form->lastError().isEmpty()) << w.form->lastError().toStdString();
    const QString notice = w.form->lastNotice();
    // Compared with the expectation both ways: the current version must not bring the notice up.
    EXPECT_EQ(notice.contains(QStringLiteral("より新しい")), c.newer) << notice.toStdString();
    if (c.newer) {
        EXPECT_TRUE(notice.contains(QStringLiteral("(版 %1)").arg(c.version))) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QStringLiteral("正しく出ないことがあります"))) << notice.toStdString();
    }
    EXPECT_GE(w.form->recordList().find(Column::MJcode, QStringLiteral("MJ028000")), 0) << "what it knows still works";
}
// Two cases are counted from the program's own version, so they stay right when it is raised; 99
// has to remain above it.
INSTANTIATE_TEST_SUITE_P(Cases, DatabaseFormat, ::testing::Values(
    FormatCase{"Current", kDatabaseFormatVersion, false},
    FormatCase{"Next", kDatabaseFormatVersion + 1, true},
    FormatCase{"FarFuture", 99, true}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- a settings file that is not ours ----

struct ForeignSettingsCase {
    const char *name;
    // Creates the foreign file in the folder and returns the path the window is then given.
    std::function<QString(const QString &folder)> make; // the settings path given
};
void PrintTo(const ForeignSettingsCase &c, std::ostream *os) { *os << c.name; }
class SettingsNotOursInTheWindow : public ::testing::TestWithParam<ForeignSettingsCase> {};
// A settings file of another kind may be in the way under the expected name. It must keep its
// bytes while the user's settings go to the fallback.
TEST_P(SettingsNotOursInTheWindow, StaysByteIdenticalAndTheUsersOwnFileIsWritten)
{
    FixtureDb db{"schema.sql", "browse.sql"};
    QTemporaryDir program, config;
    const QString given = GetParam().make(program.path());
    // A link is followed to its target, because writing through it would change the other file and
    // not the link.
    const QString target = QFileInfo(given).isSymLink() ? QFileInfo(given).symLinkTarget() : given;
    auto bytesOf = [](const QString &p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytesOf(target);
    // Its folder does not exist yet, so the first close has to create it.
    const QString own = config.filePath(QStringLiteral("glyvant/glyvant.ini"));
    // At the first start there is no own file; at the second there is one, and the notice must not
    // come again.
    for (int start = 1; start <= 2; ++start) {
        TestPlatform platform;
        MainWindowOptions o = TestWindowOptions(db.path(), given, platform);
        o.settingsFiles.fallback = own;
        MainWindow form(o);
        // Said at the first start only.
        EXPECT_EQ(form.lastNotice().contains(own), start == 1) << start << " " << form.lastNotice().toStdString();
        Part<SearchBox>(form, "searchBox")->setText(QStringLiteral("邉 %1").arg(start));
        EXPECT_TRUE(form.close());
        EXPECT_TRUE(form.lastError().isEmpty()) << start << " " << form.lastError().toStdString();
        // A different text each time, so the second check cannot pass on what the first start
        // wrote.
        EXPECT_EQ(LoadWindowSettings(own).Text, QStringLiteral("邉 %1").arg(start));
        EXPECT_EQ(bytesOf(target), before) << start;
    }
}
INSTANTIATE_TEST_SUITE_P(Cases, SettingsNotOursInTheWindow, ::testing::Values(
    ForeignSettingsCase{"ShiftJis",
                        [](const QString &folder) {
                            const QString p = folder + QStringLiteral("/glyvant.ini");
                            QFile f(p);
                            f.open(QIODevice::WriteOnly);
                            // Lacks the FF FE mark with which the program's own settings files
                            // begin, although the section name looks familiar.
                            f.write("[MainForm]\r\nText=\x8A\xBF\x8E\x9A\r\n");
                            return p;
                        }},
    ForeignSettingsCase{"LinkToAFileOfSomeoneElse",
                        [](const QString &folder) {
                            // A stand-alone copy in the temporary folder; the system's own file is
                            // not touched.
                            const QString passwd = folder + QStringLiteral("/passwd");
                            QFile f(passwd);
                            f.open(QIODevice::WriteOnly);
                            f.write("root:x:0:0:root:/root:/bin/bash\n");
                            const QString p = folder + QStringLiteral("/glyvant.ini");
                            // The link carries the settings name and points to the other file, so
                            // the window is handed a path that looks right.
                            QFile::link(passwd, p);
                            return p;
                        }}),
    [](const auto &info) { return std::string(info.param.name); });
