// The search through the main window: every row of the search table, and
// the wiring of the search box, the buttons and the hentaigana list.
#include "dragdrop.h"
#include "formfixture.h"
#include "recordgrid.h"
#include "searchcases.h"
#include "sqlrows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QMenu>
#include <QClipboard>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using Column = RecordList::Column;

namespace {
// The family that a search for 9089 lists in the fixture data, in grid order. Several tests below
// compare against it, so a change to these rows in the SQL files reaches them all.
const QStringList kBian{"MJ028000", "MJ028001", "MJ028002"};
}

// Empty on purpose: each row builds its own FormFixture in the test body, so no row starts from
// the list or box another one left.
class SearchThroughTheWindow : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchThroughTheWindow, EndsAsExpected)
{
    // The expected box text is a field apart from the input because a search may rewrite what was
    // typed, as mj014000 becomes MJ014000 further down.
    const SearchCase &c = GetParam();
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    f.search(QString::fromUtf8(c.input), c.held);
    EXPECT_EQ(f.listedCodes(), c.listed);
    // With two columns each result is a pair of cells, and the title counts pairs. Four listed
    // codes in two columns give a title count of 2; three codes in the five-column grid give 3.
    const int perCell = f.form->glyphModel().columnCount() == 2 ? 2 : 1;
    EXPECT_EQ(f.titleCount(), c.listed.size() / perCell);
    EXPECT_EQ(Part<SearchBox>(*f.form, "searchBox")->text(), QString::fromUtf8(c.box));
    // A null current means the row makes no claim about the selected glyph, so the check is left
    // out.
    if (c.current) {
        EXPECT_EQ(f.current(), QString::fromLatin1(c.current));
    }
    // the record grid follows the record list
    EXPECT_EQ(Part<RecordGrid>(*f.form, "recordGrid")->currentIndex().row(), f.form->recordList().current());
    // A null pointer means each override cursor set during the search was also restored. One left
    // on the stack would keep the whole application on that cursor.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(f.form->lastError().isEmpty()) << f.form->lastError().toStdString();
    // a move of the record list shows its family again
    ASSERT_TRUE(f.locate(Column::Ucs, "U+4E59"));
    // Just this one code may remain: the search result has to give way to the record's family
    // although the search box took no part in the move.
    EXPECT_EQ(f.listedCodes(), QStringList{"MJ000011"});
}

// SearchCaseName supplies the test name suffixes. GoogleTest needs them unique and made of
// letters, digits and underscores, which a new row must respect.
INSTANTIATE_TEST_SUITE_P(Cases, SearchThroughTheWindow, ::testing::ValuesIn(SearchCases()), SearchCaseName);

TEST(Search, OnlyBlanksEmptiesTheBoxAndChangesNothingElse)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    // The title carries the hit count after a search, so the same title before and after shows
    // that no new result was reported.
    const QString title = f.title();
    // The blanks are mixed: an ideographic space U+3000 stands between two ASCII spaces, and both
    // kinds have to count as blank.
    f.search(QStringLiteral(" 　 "));
    EXPECT_TRUE(Part<SearchBox>(*f.form, "searchBox")->text().isEmpty());
    EXPECT_EQ(f.title(), title);
}

TEST(Search, EnterReleasedInTheBoxStartsASearch)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    Part<SearchBox>(*f.form, "searchBox")->setText(QStringLiteral("9089"));
    // Press and release are sent one by one because a release counts only after something led up
    // to it in this box; the EnterRelease cases below cover the variants.
    QTest::keyPress(Part<SearchBox>(*f.form, "searchBox"), Qt::Key_Return);
    QTest::keyRelease(Part<SearchBox>(*f.form, "searchBox"), Qt::Key_Return);
    EXPECT_EQ(f.listedCodes(), kBian);
    EXPECT_EQ(f.title(), QStringLiteral("Glyvant　検索数 : 3 件"));
}

TEST(Search, ModifiersAreReadOnceTheSearchRuns)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    f.search(QStringLiteral("木"), Qt::ShiftModifier);
    // The same character gives different lists by key: Shift finds the radical, while Ctrl finds
    // four records. Running both on one window also shows that the first key does not stick.
    EXPECT_EQ(f.listedCodes(), QStringList{"U+6728"});
    f.search(QStringLiteral("木"), Qt::ControlModifier);
    EXPECT_EQ(f.listedCodes().size(), 4);
}

TEST(Search, PendingCompositionIsCommittedFirst)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    // Starts from an empty box, so that the text checked after the commit can come from the
    // composition alone.
    Part<SearchBox>(*f.form, "searchBox")->clear();
    Part<SearchBox>(*f.form, "searchBox")->setFocus();
    // A preedit string with no commit string leaves き as uncommitted text, the state an input
    // method is in before the user confirms.
    QInputMethodEvent compose(QStringLiteral("き"), {});
    QCoreApplication::sendEvent(Part<SearchBox>(*f.form, "searchBox"), &compose);
    // Secures the starting point: without an open composition the checks after the click would say
    // nothing about committing it.
    EXPECT_TRUE(Part<SearchBox>(*f.form, "searchBox")->isComposing());
    // the button goes on with the committed text at once
    Part<QToolButton>(*f.form, "searchButton")->click();
    EXPECT_FALSE(Part<SearchBox>(*f.form, "searchBox")->isComposing());
    EXPECT_EQ(Part<SearchBox>(*f.form, "searchBox")->text(), QStringLiteral("き"));
    // One click both commits and searches: the list is already that of き, with no pass through the
    // event loop in between.
    EXPECT_EQ(f.listedCodes(), QStringList{"MJ014000"});

    // Enter or a drop ends at the commit; the search then runs anew
    QInputMethodEvent compose2(QStringLiteral("ま_ぶ"), {});
    // Clearing comes before the second composition, otherwise the committed き would stand in front
    // of the new text.
    Part<SearchBox>(*f.form, "searchBox")->clear();
    QCoreApplication::sendEvent(Part<SearchBox>(*f.form, "searchBox"), &compose2);
    QTest::keyPress(Part<SearchBox>(*f.form, "searchBox"), Qt::Key_Return);
    QTest::keyRelease(Part<SearchBox>(*f.form, "searchBox"), Qt::Key_Return);
    // Still the list of the earlier き: this Enter only got as far as the commit, and the search it
    // leads to is waiting in the event queue.
    EXPECT_EQ(f.listedCodes(), QStringList{"MJ014000"});
    // Runs the waiting search. Without this pass the next check would still see the single record
    // of the step before.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.listedCodes().size(), 4);
}

TEST(Search, DatabaseErrorRestoresTheCursorReportsAndKeepsTheList)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    // A search that works comes first, so that there is a list which the failing one could lose.
    f.search(QStringLiteral("9089"));
    // Closing the connection under the open window makes the next search fail inside the database
    // layer, while the text and the key held are ones that otherwise find four records.
    f.form->characterData().close();
    f.search(QStringLiteral("木"), Qt::ControlModifier);
    EXPECT_FALSE(f.form->lastError().isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(f.listedCodes(), kBian); // nothing shown is lost
    // After the failure the grid and the record list must still agree on the current row; a move
    // of just one of them would show here.
    EXPECT_EQ(Part<RecordGrid>(*f.form, "recordGrid")->currentIndex().row(), f.form->recordList().current());
}

TEST(Search, GlyphDroppedOnTheSearchBoxIsSearched)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    // Acceptance depends on where the drag began: both glyph grids are welcome, a drag from no
    // known site is refused.
    EXPECT_TRUE(dragdrop::accepts(Part<SearchBox>(*f.form, "searchBox"), DropSite::GlyphGrid));
    EXPECT_TRUE(dragdrop::accepts(Part<SearchBox>(*f.form, "searchBox"), DropSite::VariantGrid));
    EXPECT_FALSE(dragdrop::accepts(Part<SearchBox>(*f.form, "searchBox"), DropSite::None));
    // The dropped text is 邉 followed by the variation selector U+E0111, two code points that name
    // one glyph. The selector has to survive the drop for the right record to become current.
    const DropSite ended = dragdrop::drop(Part<SearchBox>(*f.form, "searchBox"), DropSite::GlyphGrid, QString::fromUtf8("邉\U000E0111"));
    EXPECT_EQ(ended, DropSite::SearchBox);
    EXPECT_EQ(f.current(), QStringLiteral("MJ028002"));
    // Column first, then row. MJ028002 is the third code of kBian, so with the family listed it
    // sits in column 2 of row 0.
    EXPECT_EQ(f.cell(), std::make_pair(2, 0));
}

TEST(Hentaigana, ListsByButton)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    // listed holds every cell of the grid in order, kana cells included, while count is the number
    // of hentaigana the title reports. The two differ once the grid has two columns.
    struct Case {
        const char *text;
        QStringList listed;
        int columns;
        int count;
    };
    // "0" lists each hentaigana alone, in five columns. A kana, given as itself or by its code,
    // puts every hentaigana beside its parent: か has two, so U+304B appears twice, four cells make
    // two rows and the title says 2. Text that matches nothing falls back to five empty columns.
    const Case cases[] = {
        {"0", {"MJ090001", "MJ090023", "MJ090024"}, 5, 3},
        {"か", {"MJ090023", "U+304B", "MJ090024", "U+304B"}, 2, 2},
        {"304B", {"MJ090023", "U+304B", "MJ090024", "U+304B"}, 2, 2},
        {"U+304B", {"MJ090023", "U+304B", "MJ090024", "U+304B"}, 2, 2},
        {"あ", {"MJ090001", "U+3042"}, 2, 1},
        {"zz", {}, 5, 0},
    };
    // The cases share one window, so their order matters: they go from five columns to two and,
    // with zz, back to five, which tests the change of layout both ways.
    for (const Case &c : cases) {
        f.listHentaigana(c.text);
        EXPECT_EQ(f.listedCodes(), c.listed) << c.text;
        EXPECT_EQ(f.form->glyphModel().columnCount(), c.columns) << c.text;
        EXPECT_EQ(f.titleCount(), c.count) << c.text;
    }
    // Runs か again because the last case left the grid empty, and the checks from here on need its
    // two pairs.
    f.listHentaigana("か");
    EXPECT_EQ(f.cellText(1, 0), QStringLiteral("か"));
    // The code and reading lines describe the first hentaigana of the list, not the kana in the
    // cell beside it.
    EXPECT_EQ(Part<QLineEdit>(*f.form, "codeLine")->text(), QStringLiteral(" MJ090023   U+1B017"));
    EXPECT_EQ(Part<QLineEdit>(*f.form, "readingLine")->text(), QStringLiteral("  か   音価 : か"));
    // an empty box changes nothing: each hentaigana stays beside its kana
    f.listHentaigana("");
    // Four cells in two columns are those of か from before. An empty text is thus not the same as
    // "0", which would list three cells in five columns.
    EXPECT_EQ(f.listedCodes().size(), 4);
    EXPECT_EQ(f.form->glyphModel().columnCount(), 2);
    EXPECT_EQ(f.cellText(1, 0), QStringLiteral("か"));
    EXPECT_EQ(f.titleCount(), 2);
}

// Runs the window on the default database instead of the small SQL fixtures. Most expected numbers
// are queried through a second connection, so they follow the data when it is rebuilt.
class FullDatabaseSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, which matters because form and
        // lookup are still null at this point.
        if (FullDatabasePath().isEmpty())
            GTEST_SKIP() << "default database not built";
        // The settings file lies in a temporary directory, so a run leaves nothing behind for the
        // next one.
        MainWindowOptions o = TestWindowOptions(FullDatabasePath(), dir.filePath(QStringLiteral("glyvant.ini")), platform);
        form = std::make_unique<MainWindow>(o);
        // The counts come over a connection of their own, so the expected values do not pass
        // through the window under test.
        lookup = std::make_unique<Database>();
        lookup->open(FullDatabasePath());
    }
    int count(const QString &sql)
    {
        // The first value comes back as text. Text that is no number turns into 0, so a test that
        // relies on a count should also check that it is not zero.
        return SelectText(*lookup, sql.toStdString()).toInt();
    }
    int titleCount() const { return form->windowTitle().section(QStringLiteral(": "), 1).section(QLatin1Char(' '), 0, 0).toInt(); }
    void search(const char *text, Qt::KeyboardModifiers m = {})
    {
        // The keys are held for the click alone and let go right after it, so a later search
        // without modifiers does not inherit them.
        platform.held = m;
        Part<SearchBox>(*form, "searchBox")->setText(QString::fromUtf8(text));
        Part<QToolButton>(*form, "searchButton")->click();
        platform.held = {};
    }
    void listHentaigana(const char *text)
    {
        Part<SearchBox>(*form, "searchBox")->setText(QString::fromUtf8(text));
        Part<QToolButton>(*form, "hentaiganaButton")->click();
    }
    // Members are destroyed in reverse order: the window goes first, then the lookup connection,
    // the platform object the window was given, and last the directory with its settings file.
    // Keep form below platform and dir.
    QTemporaryDir dir;
    TestPlatform platform;
    std::unique_ptr<Database> lookup;
    std::unique_ptr<MainWindow> form;
};

TEST_F(FullDatabaseSearch, StrokeCountListsEveryRecordWithThatCount)
{
    search("12");
    const int n = count(QStringLiteral("select count(*) as n from mj where kakusu=12"));
    // Guards the comparison that follows: if the query failed and gave 0, an empty result would
    // pass as correct.
    EXPECT_GT(n, 1000);
    EXPECT_EQ(int(form->glyphs().size()), n);
    EXPECT_EQ(titleCount(), n);
    // Equal totals could still hide wrong records, so each glyph listed must itself state twelve
    // strokes.
    for (const auto &e : form->glyphs())
        ASSERT_TRUE(e.readingLine.startsWith(QStringLiteral("12 画")));
}

TEST_F(FullDatabaseSearch, FamiliesRadicalsAndHentaigana)
{
    search("9089");
    // A fixed number, unlike most in this class: it has to be looked at again if the family of
    // U+9089 changes in the data.
    EXPECT_EQ(titleCount(), 16);
    EXPECT_EQ(form->glyphs().front().selector, 0xE010Fu);
    search("学");
    // 学 brings in its old form 學 as well, so the expected count covers the records of both code
    // points.
    EXPECT_EQ(titleCount(), count(QStringLiteral("select count(*) as n from mj where ucs in ('U+5B66','U+5B78')")));
    search("水", Qt::ShiftModifier);
    EXPECT_EQ(titleCount(), 3);
    // The three hits are the forms of one radical, and the reading line of the first names them
    // all.
    EXPECT_TRUE(form->glyphs().front().readingLine.contains(QStringLiteral("水・氵・氺 部")));
    // With Shift, "0" stands for all radicals, so the count must equal the whole busyu table. The
    // hentaigana button reads the same "0" as all of its own table.
    search("0", Qt::ShiftModifier);
    EXPECT_EQ(titleCount(), count(QStringLiteral("select count(*) as n from busyu")));
    listHentaigana("0");
    EXPECT_EQ(titleCount(), count(QStringLiteral("select count(*) as n from hentaikana")));
    listHentaigana("か");
    EXPECT_EQ(titleCount(), count(QStringLiteral("select count(*) as n from hentaikana where ucsparent='U+304B'")));
}

// A name shows each character's family and offers its components; F3 runs
// them and offers the name back. Words keep their case in the box.
TEST_F(FullDatabaseSearch, NameAndComponentsOneKeyApartAndWordsAsTyped)
{
    // Reads the label anew at each call, since every search and every offered search replaces the
    // note.
    auto note = [this] { return Part<QLabel>(*form, "searchNote")->text(); };
    search("田中");
    EXPECT_TRUE(note().startsWith(QStringLiteral("文字ごと 田・中"))) << note().toStdString();
    EXPECT_TRUE(note().contains(QStringLiteral("部品 田 + 中 "))) << note().toStdString();
    // Kept for later: the note of the component search must offer the name back with this very
    // count, and running that offer must arrive at it again.
    const int families = titleCount();
    // The return value says whether an offer was there to run. Asserting it stops the test before
    // the note of the wrong search is judged.
    ASSERT_TRUE(form->runOfferedSearch());
    EXPECT_TRUE(note().startsWith(QStringLiteral("部品 田 + 中"))) << note().toStdString();
    EXPECT_TRUE(note().contains(QStringLiteral("文字ごと 田・中 %1 字").arg(families))) << note().toStdString();
    // The search by components changes the list and the note, but the box keeps the name as typed.
    EXPECT_EQ(Part<SearchBox>(*form, "searchBox")->text(), QStringLiteral("田中"));
    ASSERT_TRUE(form->runOfferedSearch());
    EXPECT_EQ(titleCount(), families);

    // The two blanks shrink to one while the capitals stay. A code is treated differently:
    // mj014000 below ends in capitals.
    search("Big  Cat");
    EXPECT_EQ(Part<SearchBox>(*form, "searchBox")->text(), QStringLiteral("Big Cat"));
    search("cat");
    EXPECT_EQ(Part<SearchBox>(*form, "searchBox")->text(), QStringLiteral("cat"));
    ASSERT_FALSE(form->glyphs().empty());
    EXPECT_EQ(form->glyphs().front().base, U'\u732B'); // 猫
    EXPECT_TRUE(note().startsWith(QStringLiteral("意味 cat")));
    search("mj014000");
    EXPECT_EQ(Part<SearchBox>(*form, "searchBox")->text(), QStringLiteral("MJ014000"));
}

TEST_F(FullDatabaseSearch, TheRestOfTheRecordsComesOnceTheWindowIsPainted)
{
    // The spy has to exist before show(), or a paint during the wait for the window would go
    // unrecorded.
    QSignalSpy painted(form.get(), &MainWindow::firstPainted);
    RecordList &records = form->recordList();
    const int all = count(QStringLiteral("select count(*) as n from mj"));
    // count() tells the full number while part of the rows are still to be read, so it cannot
    // serve as a sign that loading is done; isComplete() is that sign.
    EXPECT_EQ(records.count(), all) << "the whole count from the start";
    EXPECT_FALSE(records.isComplete()) << "a screen full of records before the window shows";
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // wait() succeeds only for a signal that arrives while it waits. If the paint already happened
    // while the window was being exposed, it times out after five seconds and the recorded count
    // of 1 settles the matter.
    ASSERT_TRUE(painted.wait(5000) || painted.count() == 1);
    // The rest arrives without anyone asking, and nothing starts over.
    QSignalSpy replaced(&records, &RecordList::rowsReplaced);
    EXPECT_TRUE(QTest::qWaitFor([&records] { return records.isComplete(); }, 10000));
    EXPECT_EQ(records.count(), all);
    // The list ends where the descending query begins, so the last row must be the record with the
    // highest ucsnum and, within that, the highest ivs.
    EXPECT_EQ(records.row(all - 1).mjcode, SelectText(*lookup, "select MJcode from mj order by ucsnum desc, ivs desc limit 1"));
    EXPECT_GE(records.find(RecordList::Column::Ucs, QStringLiteral("U+9089")), 0);
    QCoreApplication::processEvents();
    // Events are drained first, so a late signal still counts. None may come: the remaining rows
    // join those already there, and a view keeps its place.
    EXPECT_EQ(replaced.count(), 0);
}

// ---- the Enter that starts a search, and the keys held with it ----

namespace {
// Two helpers instead of one key click, so that a case can put events between press and release or
// leave out one of the two.
void pressEnter(QWidget *w, Qt::KeyboardModifiers m = {}) { QTest::keyPress(w, Qt::Key_Return, m); }
void releaseEnter(QWidget *w, Qt::KeyboardModifiers m = {}) { QTest::keyRelease(w, Qt::Key_Return, m); }
}

// keys plays the whole sequence on a box that already holds 9089. searches tells whether the list
// must end as kBian or stay at MJ000010, the record shown before any search.
struct EnterCase {
    const char *name;
    std::function<void(SearchBox *)> keys;
    bool searches;
};
// GoogleTest finds PrintTo by the argument's type and then prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const EnterCase &c, std::ostream *os) { *os << c.name; }
class EnterRelease : public ::testing::TestWithParam<EnterCase> {};
TEST_P(EnterRelease, SearchesOnlyWhenItsPressCameHere)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    Part<SearchBox>(*f.form, "searchBox")->setText(QStringLiteral("9089"));
    GetParam().keys(Part<SearchBox>(*f.form, "searchBox"));
    EXPECT_EQ(f.listedCodes(), GetParam().searches ? kBian : QStringList{"MJ000010"});
}
INSTANTIATE_TEST_SUITE_P(Cases, EnterRelease, ::testing::Values(
    EnterCase{"PressAndRelease", [](SearchBox *e) { pressEnter(e); releaseEnter(e); }, true},
    EnterCase{"KeypadEnter", [](SearchBox *e) { QTest::keyClick(e, Qt::Key_Enter); }, true},
    EnterCase{"ReleaseAlone", [](SearchBox *e) { releaseEnter(e); }, false},
    EnterCase{"SecondReleaseAlone",
              [](SearchBox *e) {
                  // The first pair searches 9089 and uses up its press. After the text changes to
                  // 4E00 the lone release must not search again, so the expected list is still
                  // that of 9089, which is why this case says true.
                  pressEnter(e);
                  releaseEnter(e);
                  e->setText(QStringLiteral("4E00"));
                  releaseEnter(e); // the Enter that closed a message box
              },
              true},
    EnterCase{"FocusLeftBetween",
              [](SearchBox *e) {
                  // Losing the focus cancels the press: the release that follows belongs to
                  // whatever happened elsewhere and must not start a search.
                  pressEnter(e);
                  QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                  QCoreApplication::sendEvent(e, &out);
                  releaseEnter(e);
              },
              false},
    EnterCase{"PressTakenByTheInputMethod",
              [](SearchBox *e) {
                  // The input method swallows the press, so the box sees the commit and then a
                  // bare release. That release does search, unlike ReleaseAlone. The full-width
                  // digits must find the same family as 9089.
                  e->clear();
                  QInputMethodEvent compose(QStringLiteral("９０８９"), {});
                  QCoreApplication::sendEvent(e, &compose);
                  QInputMethodEvent commit;
                  commit.setCommitString(QStringLiteral("９０８９"));
                  QCoreApplication::sendEvent(e, &commit);
                  releaseEnter(e);
              },
              true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EnterRelease, SecondReleaseStartsNoSecondSearch)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    Part<SearchBox>(*f.form, "searchBox")->setText(QStringLiteral("9089"));
    pressEnter(Part<SearchBox>(*f.form, "searchBox"));
    releaseEnter(Part<SearchBox>(*f.form, "searchBox"));
    // Makes sure the first search has run before the text changes. Without this check in the
    // middle, a search that started late could not be told from one that started twice.
    ASSERT_EQ(f.listedCodes(), kBian);
    Part<SearchBox>(*f.form, "searchBox")->setText(QStringLiteral("4E00"));
    releaseEnter(Part<SearchBox>(*f.form, "searchBox"));
    EXPECT_EQ(f.listedCodes(), kBian);
}

// The two modifier fields disagree in most rows. The expected list always belongs to withTheKey,
// so a search that asked the keyboard state instead would fail.
struct HeldCase {
    const char *name;
    Qt::KeyboardModifiers withTheKey; // what the Enter's own event carries
    Qt::KeyboardModifiers state;      // what the keyboard state says meanwhile
    const char *input;
    QStringList listed;
};
void PrintTo(const HeldCase &c, std::ostream *os) { *os << c.name; }
class KeysHeldWithEnter : public ::testing::TestWithParam<HeldCase> {};
TEST_P(KeysHeldWithEnter, AreTheKeysOfTheEvent)
{
    const HeldCase &c = GetParam();
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    // Set for the whole test, unlike in search(), so the contradicting state is in force during
    // both the press and the release.
    f.platform.held = c.state;
    Part<SearchBox>(*f.form, "searchBox")->setText(QString::fromUtf8(c.input));
    pressEnter(Part<SearchBox>(*f.form, "searchBox"), c.withTheKey);
    releaseEnter(Part<SearchBox>(*f.form, "searchBox"), c.withTheKey);
    EXPECT_EQ(f.listedCodes(), c.listed);
}
// What 水 finds with Shift: three forms of the radical. Without Shift the same text would take
// another path.
const QStringList kWaterForms{"U+6C35", "U+6C34", "U+6C3A"};
const QStringList kTreeRecords{"MJ014000", "MJ014001", "MJ014002", "MJ014003"};
// The second row uses 9089 with a stray Shift in the keyboard state and must still list the
// family. The last row lists every radical of the fixture; U+961D appears twice because the list
// is not reduced to distinct codes.
INSTANTIATE_TEST_SUITE_P(Cases, KeysHeldWithEnter, ::testing::Values(
    HeldCase{"ShiftWithTheKeyStateSaysNone", Qt::ShiftModifier, Qt::NoModifier, "水", kWaterForms},
    HeldCase{"NoneWithTheKeyStateSaysShift", Qt::NoModifier, Qt::ShiftModifier, "9089", kBian},
    HeldCase{"CtrlWithTheKey", Qt::ControlModifier, Qt::NoModifier, "木", kTreeRecords},
    HeldCase{"ShiftWithTheKeyStateSaysCtrl", Qt::ShiftModifier, Qt::ControlModifier, "0",
             {"U+4E00", "U+6C35", "U+961D", "U+961D", "U+6728", "U+6C34", "U+6C3A", "U+9091", "U+961C", "U+90CE"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(KeysHeld, ButtonReadsTheStateOfItsOwnClick)
{
    // The program's own seam, not one held by the test.
    FixtureDb db{"schema.sql", "browse.sql", "search.sql"};
    QTemporaryDir dir;
    // The options are filled by hand and no test platform is passed, so the window asks for the
    // keys held in the way it does outside the tests.
    MainWindowOptions o;
    o.databasePath = db.path();
    o.settingsFiles.write = dir.filePath(QStringLiteral("glyvant.ini"));
    o.showErrors = false;
    MainWindow form(o);
    form.show();
    Part<SearchBox>(form, "searchBox")->setText(QStringLiteral("水"));
    // The Shift travels with the simulated click. It must turn 水 into a radical search, which
    // gives three forms.
    QTest::mouseClick(Part<QToolButton>(form, "searchButton"), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(form.glyphs().size(), 3u);
    QTest::mouseClick(Part<QToolButton>(form, "searchButton"), Qt::LeftButton);
    EXPECT_EQ(form.glyphs().size(), 0u); // no such record: nothing held, nothing found
}

// ---- texts no reading can be ----

struct LongCase {
    // Four rows, one for each combination of Shift and Ctrl, because each combination may take the
    // text through a different search.
    const char *name;
    Qt::KeyboardModifiers held;
};
void PrintTo(const LongCase &c, std::ostream *os) { *os << c.name; }
class LongText : public ::testing::TestWithParam<LongCase> {};
TEST_P(LongText, FindsNothingWithoutAnError)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    // 17000 characters stay below the 32767 that IdleSearchBox puts into the same box, so the text
    // arrives uncut.
    const QString text(17000, QChar(u'か'));
    f.search(text, GetParam().held);
    // The message is cut to 200 characters because an error that quotes the text would flood the
    // test output.
    EXPECT_TRUE(f.form->lastError().isEmpty()) << f.form->lastError().left(200).toStdString();
    EXPECT_EQ(f.titleCount(), 0);
    EXPECT_TRUE(f.form->glyphs().empty());
    // The hentaigana button gets the same text, since it runs a listing of its own and has to cope
    // with the length as well.
    Part<SearchBox>(*f.form, "searchBox")->setText(text);
    Part<QToolButton>(*f.form, "hentaiganaButton")->click();
    EXPECT_TRUE(f.form->lastError().isEmpty()) << f.form->lastError().left(200).toStdString();
    EXPECT_EQ(f.titleCount(), 0);
}
INSTANTIATE_TEST_SUITE_P(Cases, LongText,
                         ::testing::Values(LongCase{"NoKeys", Qt::NoModifier}, LongCase{"Shift", Qt::ShiftModifier},
                                           LongCase{"Ctrl", Qt::ControlModifier},
                                           LongCase{"ShiftCtrl", Qt::ShiftModifier | Qt::ControlModifier}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- keys in one burst, through the window system's own queue ----

namespace {
// mods is the state after the event: pressing Ctrl already reports Ctrl, and releasing it no
// longer does. New steps must follow this, or the sequence is not one a keyboard could produce.
struct KeyStep {
    QEvent::Type type;
    Qt::Key key;
    Qt::KeyboardModifiers mods; // as the window system reports them with the event
};
constexpr auto Down = QEvent::KeyPress;
constexpr auto Up = QEvent::KeyRelease;
}

struct BurstCase {
    const char *name;
    QList<KeyStep> steps;
    Qt::KeyboardModifiers counted; // the keys held when Enter went down
};
void PrintTo(const BurstCase &c, std::ostream *os) { *os << c.name; }
class KeysInABurst : public ::testing::TestWithParam<BurstCase> {};
TEST_P(KeysInABurst, TheKeysHeldWhenEnterWentDownCount)
{
    const BurstCase &c = GetParam();
    // What the search finds with those keys held, from the button.
    FormFixture oracle{"schema.sql", "browse.sql", "search.sql"};
    // The expected list is not written down but taken from the button with the same keys, so the
    // test stays right when the fixture data changes.
    oracle.search(QStringLiteral("木"), c.counted);
    const QStringList expected = oracle.listedCodes();
    // The exclusive or flips Ctrl alone: Ctrl becomes none, none becomes Ctrl, and Shift with Ctrl
    // becomes Shift. If both searches gave the same list, the burst could not show which keys were
    // counted.
    oracle.search(QStringLiteral("木"), c.counted ^ Qt::ControlModifier);
    ASSERT_NE(oracle.listedCodes(), expected) << "the keys make a difference";

    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    f.form->show();
    f.form->activateWindow();
    // The events go to the window, which hands them to its focus widget. Without an active window
    // and the focus set below, the box might never see them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.form.get()));
    Part<SearchBox>(*f.form, "searchBox")->setFocus();
    Part<SearchBox>(*f.form, "searchBox")->setText(QStringLiteral("木"));
    // Each event as the window system delivers it: the application's idea
    // of the keys held follows each one, as it does on a real display.
    for (const KeyStep &s : c.steps)
        qt_handleKeyEvent(f.form->windowHandle(), s.type, s.key, s.mods);
    QCoreApplication::processEvents();
    // By now all keys are up, so a search that asked for the modifiers only at this point would
    // have found none.
    EXPECT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
    EXPECT_EQ(f.listedCodes(), expected);
}
// In the first row Ctrl is released before Enter, so the release event carries no modifier and yet
// Ctrl must count. CtrlDownAfterEnterDown is the reverse: the release carries Ctrl, which came too
// late and must not count.
INSTANTIATE_TEST_SUITE_P(Cases, KeysInABurst, ::testing::Values(
    BurstCase{"CtrlUpBeforeEnterUp",
              {{Down, Qt::Key_Control, Qt::ControlModifier}, {Down, Qt::Key_Return, Qt::ControlModifier},
               {Up, Qt::Key_Control, Qt::NoModifier}, {Up, Qt::Key_Return, Qt::NoModifier}},
              Qt::ControlModifier},
    BurstCase{"CtrlUpAfterEnterUp",
              {{Down, Qt::Key_Control, Qt::ControlModifier}, {Down, Qt::Key_Return, Qt::ControlModifier},
               {Up, Qt::Key_Return, Qt::ControlModifier}, {Up, Qt::Key_Control, Qt::NoModifier}},
              Qt::ControlModifier},
    BurstCase{"ShiftAndCtrlUpBeforeEnterUp",
              {{Down, Qt::Key_Shift, Qt::ShiftModifier},
               {Down, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier},
               {Down, Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier},
               {Up, Qt::Key_Shift, Qt::ControlModifier}, {Up, Qt::Key_Control, Qt::NoModifier},
               {Up, Qt::Key_Return, Qt::NoModifier}},
              Qt::ShiftModifier | Qt::ControlModifier},
    BurstCase{"CtrlDownAfterEnterDown",
              {{Down, Qt::Key_Return, Qt::NoModifier}, {Down, Qt::Key_Control, Qt::ControlModifier},
               {Up, Qt::Key_Return, Qt::ControlModifier}, {Up, Qt::Key_Control, Qt::NoModifier}},
              Qt::NoModifier},
    BurstCase{"NoKeys", {{Down, Qt::Key_Return, Qt::NoModifier}, {Up, Qt::Key_Return, Qt::NoModifier}}, Qt::NoModifier}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- an idle search box costs nothing, whatever its length ----

struct IdleCase {
    // repaints is the expected answer to whether the box paints at least twice by itself during
    // the wait.
    const char *name;
    int length;
    bool repaints; // the cursor's blink repaints the box
};
void PrintTo(const IdleCase &c, std::ostream *os) { *os << c.name; }
class IdleSearchBox : public ::testing::TestWithParam<IdleCase> {};
TEST_P(IdleSearchBox, BlinksOnlyWhileItsTextIsShort)
{
    const IdleCase &c = GetParam();
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    QString text;
    // Each step adds one UTF-16 unit, so size() equals the requested length. The remainder keeps
    // the values between U+4E00 and U+9C1F: index 20000 starts again at U+4E00.
    for (int i = 0; i < c.length; ++i)
        text += QChar(char16_t(0x4E00 + i % 20000));
    Part<SearchBox>(*f.form, "searchBox")->setText(text);
    f.form->show();
    f.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.form.get()));
    Part<SearchBox>(*f.form, "searchBox")->setFocus();
    // Watches without interfering: returning false lets every event go on to the box. It is
    // declared after f and so is destroyed before the window.
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } count;
    // Lets the paints caused by showing and focusing pass before counting starts; otherwise they
    // could be taken for a blink.
    QCoreApplication::processEvents();
    Part<SearchBox>(*f.form, "searchBox")->installEventFilter(&count);
    // Two blinks' worth of time at most; a blinking cursor repaints sooner.
    const int blink = qMax(QGuiApplication::styleHints()->cursorFlashTime(), 200);
    // Returns at the second paint, so one stray repaint is tolerated. With a flash time of 1000 ms
    // the wait is at most 2000 ms; with blinking switched off and a time of 0, the floor of 200
    // gives 400 ms. The long texts use up the whole wait.
    EXPECT_EQ(QTest::qWaitFor([&] { return count.paints >= 2; }, 2 * blink), c.repaints) << count.paints;
    EXPECT_EQ(Part<SearchBox>(*f.form, "searchBox")->text().size(), c.length) << "the text is kept whole";
}
// The limit itself still blinks and one character more does not, so both sides of the boundary are
// fixed.
INSTANTIATE_TEST_SUITE_P(Cases, IdleSearchBox, ::testing::Values(
    IdleCase{"Short", 4, true},
    IdleCase{"AtTheLimit", SearchBox::kSteadyCursorLength, true},
    IdleCase{"Long", SearchBox::kSteadyCursorLength + 1, false},
    IdleCase{"AsLongAsItGoes", 32767, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Many distinct components end at once in nothing found, with no error: no
// statement grows with the number of parts, and a page is no name.
TEST(PageInTheSearchBox, ManyComponentsEndWithoutAnError)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql", "addresses.sql"};
    QString text;
    // 2000 different characters, U+4E00 to U+55CF, with none repeated, so dropping duplicates
    // cannot make the text shorter.
    for (char32_t c = 0x4E00; c < 0x4E00 + 2000; ++c)
        text += QString::fromUcs4(&c, 1);
    f.search(text, Qt::NoModifier);
    EXPECT_TRUE(f.form->lastError().isEmpty()) << f.form->lastError().left(200).toStdString();
    EXPECT_TRUE(f.listedCodes().isEmpty());
    EXPECT_EQ(f.titleCount(), 0);
}

// The note over the grid: what the text was found as, and the other kana
// script offered by F3 or a click on the note.
TEST(SearchNote, OffersTheOtherKanaScriptByKeyAndByClick)
{
    FormFixture f{"schema.sql", "search.sql", "addresses.sql", "search-addresses.sql"};
    f.form->show();
    QApplication::setActiveWindow(f.form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.form.get()));
    f.search(QStringLiteral("ほう"), Qt::NoModifier);
    EXPECT_EQ(f.listedCodes(), QStringList{"MJ001341"});
    ASSERT_FALSE(Part<QLabel>(*f.form, "searchNote")->isHidden());
    // The other script is offered together with its number of hits, 2, and the same two glyphs
    // must be listed once F3 has run the offer.
    EXPECT_TRUE(Part<QLabel>(*f.form, "searchNote")->text().contains(QStringLiteral("ホウ 2 字"))) << Part<QLabel>(*f.form, "searchNote")->text().toStdString();
    // the grid gives the note its line
    EXPECT_GE(Part<GlyphGridView>(*f.form, "glyphGrid")->y(), Part<QLabel>(*f.form, "searchNote")->geometry().bottom());
    QTest::keyClick(Part<SearchBox>(*f.form, "searchBox"), Qt::Key_F3);
    // Running the offer also rewrites the box, so the text always matches the list shown. The
    // offer then points back to ほう with its one hit.
    EXPECT_EQ(Part<SearchBox>(*f.form, "searchBox")->text(), QStringLiteral("ホウ"));
    EXPECT_EQ(f.listedCodes(), (QStringList{"MJ001342", "MJ001343"}));
    // and back, by the note's link
    ASSERT_TRUE(Part<QLabel>(*f.form, "searchNote")->text().contains(QStringLiteral("ほう 1 字")));
    // Sends the signal a click on the link would send, so the test does not depend on where the
    // link lies inside the label.
    emit Part<QLabel>(*f.form, "searchNote")->linkActivated(QStringLiteral("offer"));
    EXPECT_EQ(f.listedCodes(), QStringList{"MJ001341"});
    // a glyph needs no note
    f.search(QStringLiteral("河"), Qt::NoModifier);
    EXPECT_TRUE(Part<QLabel>(*f.form, "searchNote")->isHidden());
    // With no note there is no offer either: the call must report false and not fall back on the
    // one from the search before.
    EXPECT_FALSE(f.form->runOfferedSearch());
}

TEST(SearchNote, NamesTheCodeThatMatched)
{
    FormFixture f{"schema.sql", "search.sql", "addresses.sql", "search-addresses.sql"};
    f.form->show();
    QApplication::setActiveWindow(f.form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.form.get()));
    f.search(QStringLiteral("445000"), Qt::NoModifier);
    EXPECT_TRUE(Part<QLabel>(*f.form, "searchNote")->text().contains(QStringLiteral("戸籍統一文字番号 445000")));
    f.search(QStringLiteral("9089"), Qt::NoModifier);
    // 9089 is read as a code point first, but it is also a number in 大漢和. The note offers that
    // reading with its one hit, and F3 lists it.
    EXPECT_TRUE(Part<QLabel>(*f.form, "searchNote")->text().contains(QStringLiteral("大漢和 9089 1 字")));
    QTest::keyClick(Part<SearchBox>(*f.form, "searchBox"), Qt::Key_F3);
    EXPECT_EQ(f.listedCodes(), QStringList{"MJ001343"});
}

// 縮退 and a character: every glyph the shrink map reduces to it, by table,
// from the box and from the information panel's target.
TEST(ShrinkSearch, ListsTheGlyphsReducingToACharacterByTable)
{
    FormFixture f{"schema.sql", "search.sql", "addresses.sql", "shrinkmap.sql"};
    f.form->show();
    f.search(QStringLiteral("縮退 辺"), Qt::NoModifier);
    EXPECT_EQ(f.listedCodes(), (QStringList{"MJ026190", "MJ026191"}));
    const QString note = Part<QLabel>(*f.form, "searchNote")->text();
    // The note splits the hits by table, one each, which adds up to the two glyphs listed.
    EXPECT_TRUE(note.contains(QStringLiteral("縮退先 辺 (U+8FBA)：戸籍統一文字情報 親字・正字 1，辞書類等による関連字 1")))
        << note.toStdString();
    // the context menu copies a target of the selected glyph
    {
        // The caller owns the menu. The inner block ends its life before the next search changes
        // the glyph it was built for.
        const std::unique_ptr<QMenu> menu = f.form->contextMenu(MainWindow::MenuSite::GlyphGrid);
        auto *targets = menu->findChild<QAction *>(QStringLiteral("copyShrinkTarget"));
        ASSERT_NE(targets, nullptr);
        // Asserted before the actions are indexed, since at(1) on a shorter list would end the
        // program instead of failing the test.
        ASSERT_EQ(targets->menu()->actions().size(), 3);
        EXPECT_EQ(targets->menu()->actions().at(1)->text(),
                  QStringLiteral("辺 (U+8FBA) 1-42-53　戸籍統一文字情報 親字・正字　ホップ数 1"));
        targets->menu()->actions().at(1)->trigger();
        // Just the character is copied, without the code, table and hop count that its menu entry
        // shows.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("辺"));
    }
    // The word may stand directly before the character, with no blank, and the character may be
    // given by its code: U+6CB3 is 河.
    f.search(QStringLiteral("縮退U+6CB3"), Qt::NoModifier);
    EXPECT_EQ(f.listedCodes(), QStringList{"MJ059399"});
    f.search(QStringLiteral("縮退 木"), Qt::NoModifier); // nothing reduces to it
    EXPECT_FALSE(Part<QLabel>(*f.form, "searchNote")->text().contains(QStringLiteral("縮退先")));

    auto *panel = f.form->findChild<GlyphInfoPanel *>();
    ASSERT_NE(panel, nullptr);
    // Stands for a click in the information panel. The request must pass through the box like
    // typed text, and 邉 must lead to the same two glyphs as 辺 did.
    emit panel->reducingGlyphsRequested(U'邉');
    EXPECT_EQ(Part<SearchBox>(*f.form, "searchBox")->text(), QStringLiteral("縮退邉"));
    EXPECT_EQ(f.listedCodes(), (QStringList{"MJ026190", "MJ026191"}));
}
