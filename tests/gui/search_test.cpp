// The search: inputs by modifier state on a fixture built to show each branch.
#include "formfixture.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const Modifiers None{}, Shift{true, false, false}, Ctrl{false, true, false}, Both{true, true, false};

struct SearchCase {
    const char *name;
    const char *input;
    Modifiers held;
    QStringList listed; // codes of the listed entries, in order
    const char *box;    // the search box afterwards
    const char *current = nullptr; // the record list's record, when it moves
};

QString box(const char *s) { return QString::fromUtf8(s); }
}

class SearchTable : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchTable, EndsAsExpected)
{
    const SearchCase &c = GetParam();
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    f.search(QString::fromUtf8(c.input), c.held);
    EXPECT_EQ(f.listedCodes(), c.listed);
    const int perCell = f.form->StringGrid1->columnCount() == 2 ? 2 : 1;
    EXPECT_EQ(f.titleCount(), c.listed.size() / perCell);
    EXPECT_TRUE(f.form->findYomi().isEmpty());
    EXPECT_EQ(f.form->Edit_Search->text(), box(c.box));
    if (c.current) {
        EXPECT_EQ(f.current(), QString::fromLatin1(c.current));
    }
    EXPECT_FALSE(f.form->FDQuery1.displaySuspended());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(f.form->lastError().isEmpty()) << f.form->lastError().toStdString();
}

const QStringList kBian{"MJ028000", "MJ028001", "MJ028002"};
INSTANTIATE_TEST_SUITE_P(Cases, SearchTable, ::testing::Values(
    // code points, MJ codes, glyphs
    SearchCase{"Digits", "9089", None, kBian, "9089", "MJ028000"},
    SearchCase{"LowerUPlus", "u+9089", None, kBian, "U+9089", "MJ028000"},
    SearchCase{"FullWidth", "ｕ＋９０８９", None, kBian, "U+9089", "MJ028000"},
    SearchCase{"MJCode", "MJ028001", None, kBian, "MJ028001", "MJ028001"},
    SearchCase{"LowerMJCode", "mj028001", None, kBian, "MJ028001", "MJ028001"},
    SearchCase{"GlyphTextBeforeCode", "4E00", None, {"MJ099001"}, "4E00", "MJ099001"},
    SearchCase{"GlyphWithSelector", "邉\U000E0110", None, kBian, "邉\U000E0110", "MJ028001"},
    SearchCase{"GlyphWithUnknownSelector", "邉\U000E0100", None, kBian, "邉\U000E0100", "MJ028000"},
    SearchCase{"GlyphAndOtherCharacter", "邉X", None, {}, "邉X"},
    SearchCase{"BeyondBmp", "𠮟", None, {"MJ057000"}, "𠮟", "MJ057000"},
    // stroke counts
    SearchCase{"StrokeCount", "12", None, {"MJ014002", "MJ014003"}, "12", "MJ014002"},
    SearchCase{"UPlusMJ12", "U+MJ12", None, {"MJ014002", "MJ014003"}, "U+MJ12", "MJ014002"},
    SearchCase{"Above64IsAReading", "65", None, {}, "65"},
    SearchCase{"ZeroIsNoStrokeCount", "0", None, {}, "0"},
    SearchCase{"StrokeCountCtrl", "12", Ctrl, {"MJ014002", "MJ014003"}, "12", "MJ014002"},
    SearchCase{"StrokeCountBoth", "12", Both, {"MJ014002", "MJ014003"}, "12", "MJ014002"},
    // radicals
    SearchCase{"RadicalsOfStrokeCount", "12", Shift, {}, "12"},
    SearchCase{"EveryRadical", "0", Shift,
               {"U+4E00", "U+6C35", "U+961D", "U+961D", "U+6728", "U+6C34", "U+6C3A", "U+9091", "U+961C", "U+90CE"}, "0"},
    SearchCase{"FormsOfARadical", "木", Shift, {"U+6728"}, "木"},
    SearchCase{"Radicals163And170", "郎", Shift, {"U+961D", "U+9091", "U+90CE", "U+961D", "U+961C"}, "郎"},
    SearchCase{"RadicalByName", "き", Shift, {"U+6728"}, "き"},
    SearchCase{"RadicalByNameNone", "ほげ", Shift, {}, "ほげ"},
    SearchCase{"NoRadicalShift", "X", Shift, {}, "X"},
    // Ctrl: records of a radical, readings with radical names
    SearchCase{"RecordsOfRadical", "木", Ctrl, {"MJ014000", "MJ014001", "MJ014002", "MJ014003"}, "木", "MJ014000"},
    SearchCase{"RadicalAndFourStrokes", "木4", Ctrl, {"MJ014000"}, "木4", "MJ014000"},
    SearchCase{"RadicalAndStrokes", "木12", Ctrl, {"MJ014002", "MJ014003"}, "木12", "MJ014002"},
    SearchCase{"RadicalAndZero", "木0", Ctrl, {}, "木0"},
    SearchCase{"RadicalAndNotANumber", "木12画", Ctrl, {}, "木12画"},
    SearchCase{"NoRadicalCtrl", "X", Ctrl, {}, "X"},
    SearchCase{"ReadingOrRadicalName", "き", Ctrl, {"MJ014000", "MJ014001", "MJ014002", "MJ014003"}, "き", "MJ014000"},
    SearchCase{"ReadingWithStrokes", "き4", Ctrl, {"MJ014000"}, "き4", "MJ014000"},
    // readings
    SearchCase{"Reading", "き", None, {"MJ014000"}, "き", "MJ014000"},
    SearchCase{"ReadingBoth", "き", Both, {"MJ014000"}, "き", "MJ014000"},
    SearchCase{"ReadingWildcard", "ま_ぶ", None, {"MJ006930", "MJ006931", "MJ006950", "MJ006951"}, "ま_ぶ", "MJ006930"},
    // hentaigana, whatever the keys
    SearchCase{"HentaiganaGlyph", "𛀗", Both, {"MJ090023", "U+304B"}, "𛀗"},
    SearchCase{"HentaiganaCode", "u+1b017", Ctrl, {"MJ090023", "U+304B"}, "U+1B017"},
    SearchCase{"HentaiganaMJCode", "MJ090024", Shift, {"MJ090024", "U+304B"}, "MJ090024"},
    // keys that are empty once U+ and MJ are gone
    SearchCase{"OnlyUPlus", "U+", None, {}, "U+"},
    SearchCase{"OnlyUPlusMJ", "u+mj", None, {}, "U+MJ"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Search, OnlyBlanksEmptiesTheBoxAndChangesNothingElse)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    const QString title = f.title();
    f.search(QStringLiteral(" 　 "));
    EXPECT_TRUE(f.form->Edit_Search->text().isEmpty());
    EXPECT_EQ(f.title(), title);
}

TEST(Search, EnterReleasedInTheBoxStartsASearch)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    f.form->Edit_Search->setText(QStringLiteral("9089"));
    QTest::keyPress(f.form->Edit_Search, Qt::Key_Return);
    QTest::keyRelease(f.form->Edit_Search, Qt::Key_Return);
    EXPECT_EQ(f.listedCodes(), kBian);
    EXPECT_EQ(f.title(), QStringLiteral("Glyvant　検索数 : 3 件"));
}

TEST(Search, PendingCompositionIsCommittedFirst)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    f.form->Edit_Search->clear();
    f.form->Edit_Search->setFocus();
    QInputMethodEvent compose(QStringLiteral("き"), {});
    QCoreApplication::sendEvent(f.form->Edit_Search, &compose);
    EXPECT_TRUE(f.form->imeFlag());
    // the button goes on with the committed text at once
    f.form->Btn_SearchClick(f.form->Btn_Search);
    EXPECT_FALSE(f.form->imeFlag());
    EXPECT_EQ(f.form->Edit_Search->text(), QStringLiteral("き"));
    EXPECT_EQ(f.listedCodes(), QStringList{"MJ014000"});

    // Enter or a drop ends at the commit; the search then runs anew
    QInputMethodEvent compose2(QStringLiteral("ま_ぶ"), {});
    f.form->Edit_Search->clear();
    QCoreApplication::sendEvent(f.form->Edit_Search, &compose2);
    f.form->Btn_SearchClick(nullptr);
    EXPECT_EQ(f.listedCodes(), QStringList{"MJ014000"});
    QCoreApplication::processEvents();
    EXPECT_EQ(f.listedCodes().size(), 4);
}

TEST(Search, DatabaseErrorRestoresDisplayAndCursorAndReports)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    f.form->FDQuery2.setDatabase(nullptr);
    f.search(QStringLiteral("木"), Ctrl);
    EXPECT_FALSE(f.form->lastError().isEmpty());
    EXPECT_FALSE(f.form->FDQuery1.displaySuspended());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Search, GlyphDroppedOnTheSearchBoxIsSearched)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    f.form->Edit_Search->dropped(QString::fromUtf8("邉\U000E0111"));
    EXPECT_EQ(f.current(), QStringLiteral("MJ028002"));
    EXPECT_EQ(f.cell(), std::make_pair(2, 0));
}

TEST(Hentaigana, ListsByButton)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    struct Case {
        const char *text;
        QStringList listed;
        int columns;
        int count;
    };
    const Case cases[] = {
        {"0", {"MJ090001", "MJ090023", "MJ090024"}, 5, 3},
        {"か", {"MJ090023", "U+304B", "MJ090024", "U+304B"}, 2, 2},
        {"304B", {"MJ090023", "U+304B", "MJ090024", "U+304B"}, 2, 2},
        {"U+304B", {"MJ090023", "U+304B", "MJ090024", "U+304B"}, 2, 2},
        {"あ", {"MJ090001", "U+3042"}, 2, 1},
        {"zz", {}, 5, 0},
    };
    for (const Case &c : cases) {
        f.form->Edit_Search->setText(QString::fromUtf8(c.text));
        f.form->Btn_HenKanaClick(f.form->Btn_HenKana);
        EXPECT_EQ(f.listedCodes(), c.listed) << c.text;
        EXPECT_EQ(f.form->StringGrid1->columnCount(), c.columns) << c.text;
        EXPECT_EQ(f.titleCount(), c.count) << c.text;
    }
    f.form->Edit_Search->setText(QStringLiteral("か"));
    f.form->Btn_HenKanaClick(f.form->Btn_HenKana);
    EXPECT_EQ(f.form->StringGrid1->cellText(1, 0), QStringLiteral("か"));
    EXPECT_EQ(f.form->Edit_ucsivs->text(), QStringLiteral(" MJ090023   U+1B017"));
    EXPECT_EQ(f.form->Edit_Yomikana->text(), QStringLiteral("  か   字母 : か"));
    // an empty box changes nothing but the column count
    f.form->Edit_Search->clear();
    f.form->Btn_HenKanaClick(f.form->Btn_HenKana);
    EXPECT_EQ(f.listedCodes().size(), 4);
}

class FullDatabaseSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (FullDatabasePath().isEmpty())
            GTEST_SKIP() << "default database not built";
        GlyvantOptions o;
        o.databasePath = FullDatabasePath();
        o.settingsPath = dir.filePath(QStringLiteral("glyvant.ini"));
        o.keyboard = [this] { return held; };
        o.showErrors = false;
        form = std::make_unique<TGlyvantForm>(o);
        lookup = std::make_unique<Database>();
        lookup->open(FullDatabasePath());
    }
    int count(const QString &sql)
    {
        Query q(lookup.get());
        q.setSql(sql);
        q.open();
        return int(q.integer(QStringLiteral("n")));
    }
    int titleCount() const { return form->windowTitle().section(QStringLiteral(": "), 1).section(QLatin1Char(' '), 0, 0).toInt(); }
    void search(const char *text, Modifiers m = {})
    {
        held = m;
        form->Edit_Search->setText(QString::fromUtf8(text));
        form->Btn_SearchClick(form->Btn_Search);
        held = {};
    }
    QTemporaryDir dir;
    Modifiers held;
    std::unique_ptr<Database> lookup;
    std::unique_ptr<TGlyvantForm> form;
};

TEST_F(FullDatabaseSearch, StrokeCountListsEveryRecordWithThatCount)
{
    search("12");
    const int n = count(QStringLiteral("select count(*) as n from mj where kakusu=12"));
    EXPECT_GT(n, 1000);
    EXPECT_EQ(int(form->glyphs().size()), n);
    EXPECT_EQ(titleCount(), n);
    for (const auto &e : form->glyphs())
        ASSERT_TRUE(e.Yomi.startsWith(QStringLiteral("12 画")));
}

TEST_F(FullDatabaseSearch, FamiliesRadicalsAndHentaigana)
{
    search("9089");
    EXPECT_EQ(titleCount(), 16);
    EXPECT_EQ(form->glyphs().front().ivs, QStringLiteral("$E010F"));
    search("学");
    EXPECT_EQ(titleCount(), count(QStringLiteral("select count(*) as n from mj where ucs in ('U+5B66','U+5B78')")));
    search("水", {true, false, false});
    EXPECT_EQ(titleCount(), 3);
    EXPECT_TRUE(form->glyphs().front().Yomi.contains(QStringLiteral("水・氵・氺 部")));
    search("0", {true, false, false});
    EXPECT_EQ(titleCount(), count(QStringLiteral("select count(*) as n from busyu")));
    form->Edit_Search->setText(QStringLiteral("0"));
    form->Btn_HenKanaClick(form->Btn_HenKana);
    EXPECT_EQ(titleCount(), count(QStringLiteral("select count(*) as n from hentaikana")));
    form->Edit_Search->setText(QStringLiteral("か"));
    form->Btn_HenKanaClick(form->Btn_HenKana);
    EXPECT_EQ(titleCount(), count(QStringLiteral("select count(*) as n from hentaikana where ucsparent='U+304B'")));
}

// ---- the Enter that starts a search, and the keys held with it ----

namespace {
void pressEnter(QWidget *w, Qt::KeyboardModifiers m = {}) { QTest::keyPress(w, Qt::Key_Return, m); }
void releaseEnter(QWidget *w, Qt::KeyboardModifiers m = {}) { QTest::keyRelease(w, Qt::Key_Return, m); }
}

struct EnterCase {
    const char *name;
    std::function<void(SearchEdit *)> keys;
    bool searches;
};
void PrintTo(const EnterCase &c, std::ostream *os) { *os << c.name; }
class EnterRelease : public ::testing::TestWithParam<EnterCase> {};
TEST_P(EnterRelease, SearchesOnlyWhenItsPressCameHere)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    f.form->Edit_Search->setText(QStringLiteral("9089"));
    GetParam().keys(f.form->Edit_Search);
    EXPECT_EQ(f.listedCodes(), GetParam().searches ? kBian : QStringList{"MJ000010"});
}
INSTANTIATE_TEST_SUITE_P(Cases, EnterRelease, ::testing::Values(
    EnterCase{"PressAndRelease", [](SearchEdit *e) { pressEnter(e); releaseEnter(e); }, true},
    EnterCase{"KeypadEnter", [](SearchEdit *e) { QTest::keyClick(e, Qt::Key_Enter); }, true},
    EnterCase{"ReleaseAlone", [](SearchEdit *e) { releaseEnter(e); }, false},
    EnterCase{"SecondReleaseAlone",
              [](SearchEdit *e) {
                  pressEnter(e);
                  releaseEnter(e);
                  e->setText(QStringLiteral("4E00"));
                  releaseEnter(e); // the Enter that closed a message box
              },
              true},
    EnterCase{"FocusLeftBetween",
              [](SearchEdit *e) {
                  pressEnter(e);
                  QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                  QCoreApplication::sendEvent(e, &out);
                  releaseEnter(e);
              },
              false},
    EnterCase{"PressTakenByTheInputMethod",
              [](SearchEdit *e) {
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
    f.form->Edit_Search->setText(QStringLiteral("9089"));
    pressEnter(f.form->Edit_Search);
    releaseEnter(f.form->Edit_Search);
    ASSERT_EQ(f.listedCodes(), kBian);
    f.form->Edit_Search->setText(QStringLiteral("4E00"));
    releaseEnter(f.form->Edit_Search);
    EXPECT_EQ(f.listedCodes(), kBian);
}

struct HeldCase {
    const char *name;
    Qt::KeyboardModifiers withTheKey; // what the Enter's own event carries
    Modifiers state;                  // what the keyboard state says meanwhile
    const char *input;
    QStringList listed;
};
void PrintTo(const HeldCase &c, std::ostream *os) { *os << c.name; }
class KeysHeldWithEnter : public ::testing::TestWithParam<HeldCase> {};
TEST_P(KeysHeldWithEnter, AreTheKeysOfTheEvent)
{
    const HeldCase &c = GetParam();
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    f.held = c.state;
    f.form->Edit_Search->setText(QString::fromUtf8(c.input));
    pressEnter(f.form->Edit_Search, c.withTheKey);
    releaseEnter(f.form->Edit_Search, c.withTheKey);
    EXPECT_EQ(f.listedCodes(), c.listed);
}
const QStringList kWaterForms{"U+6C35", "U+6C34", "U+6C3A"};
const QStringList kTreeRecords{"MJ014000", "MJ014001", "MJ014002", "MJ014003"};
INSTANTIATE_TEST_SUITE_P(Cases, KeysHeldWithEnter, ::testing::Values(
    HeldCase{"ShiftWithTheKeyStateSaysNone", Qt::ShiftModifier, None, "水", kWaterForms},
    HeldCase{"NoneWithTheKeyStateSaysShift", Qt::NoModifier, Shift, "9089", kBian},
    HeldCase{"CtrlWithTheKey", Qt::ControlModifier, None, "木", kTreeRecords},
    HeldCase{"ShiftWithTheKeyStateSaysCtrl", Qt::ShiftModifier, Ctrl, "0",
             {"U+4E00", "U+6C35", "U+961D", "U+961D", "U+6728", "U+6C34", "U+6C3A", "U+9091", "U+961C", "U+90CE"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(KeysHeld, ButtonReadsTheStateOfItsOwnClick)
{
    // The program's own seam, not one held by the test.
    FixtureDb db{"schema.sql", "browse.sql", "search.sql"};
    QTemporaryDir dir;
    GlyvantOptions o;
    o.databasePath = db.path();
    o.settingsPath = dir.filePath(QStringLiteral("glyvant.ini"));
    o.showErrors = false;
    TGlyvantForm form(o);
    form.show();
    form.Edit_Search->setText(QStringLiteral("水"));
    QTest::mouseClick(form.Btn_Search, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(form.glyphs().size(), 3u);
    QTest::mouseClick(form.Btn_Search, Qt::LeftButton);
    EXPECT_EQ(form.glyphs().size(), 0u); // no such record: nothing held, nothing found
}

// ---- texts no reading can be ----

struct LongCase {
    const char *name;
    Modifiers held;
};
void PrintTo(const LongCase &c, std::ostream *os) { *os << c.name; }
class LongText : public ::testing::TestWithParam<LongCase> {};
TEST_P(LongText, FindsNothingWithoutAnError)
{
    FormFixture f{"schema.sql", "browse.sql", "search.sql"};
    const QString text(17000, QChar(u'か'));
    f.search(text, GetParam().held);
    EXPECT_TRUE(f.form->lastError().isEmpty()) << f.form->lastError().left(200).toStdString();
    EXPECT_EQ(f.titleCount(), 0);
    EXPECT_TRUE(f.form->glyphs().empty());
    f.form->Edit_Search->setText(text);
    f.form->Btn_HenKanaClick(f.form->Btn_HenKana);
    EXPECT_TRUE(f.form->lastError().isEmpty()) << f.form->lastError().left(200).toStdString();
    EXPECT_EQ(f.titleCount(), 0);
}
INSTANTIATE_TEST_SUITE_P(Cases, LongText,
                         ::testing::Values(LongCase{"NoKeys", None}, LongCase{"Shift", Shift}, LongCase{"Ctrl", Ctrl},
                                           LongCase{"ShiftCtrl", Both}),
                         [](const auto &info) { return std::string(info.param.name); });
