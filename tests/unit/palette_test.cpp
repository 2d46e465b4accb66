// The component palette's logic: which components it offers, what picks
// narrow to, which components stay possible; on a fixture and on the full
// database.
#include "codepoint.h"
#include "componentpalette.h"
#include "fixturedb.h"
#include "search.h"

#include <gtest/gtest.h>

namespace {
// Joins the offered components in the palette's own order without sorting, so one string
// comparison checks both the membership and the order.
QString parts(const ComponentPalette &p)
{
    QString out;
    for (const auto &c : p.components())
        out += CodePointToText(c.part);
    return out;
}

// Keeps the order it is given. Tests that compare this string directly therefore also require
// candidates() to come in code-point order.
QString characters(const std::vector<char32_t> &cs)
{
    QString out;
    for (char32_t c : cs)
        out += CodePointToText(c);
    return out;
}

// The components that can still be picked, in the palette's order.
QString possible(const ComponentPalette &p)
{
    QString out;
    // possible() takes a position in components(), not a code point, so the loop runs over
    // indexes.
    for (size_t i = 0; i < p.components().size(); ++i)
        if (p.possible(int(i)))
            out += CodePointToText(p.components()[i].part);
    return out;
}

// Looks up the first code point of the text, which must not be empty because front() needs an
// element. A side form such as 氵 gives the index of its full form 水.
int indexOf(const ComponentPalette &p, const char *utf8)
{
    const auto cps = QString::fromUtf8(utf8).toUcs4();
    return p.indexOf(cps.front());
}

// The base characters of the default glyphs the component search lists.
QString searched(Database &db, const std::vector<ComponentCount> &picked)
{
    QString out;
    // The search returns glyph names, so each one is looked up in mj to get its character. Names
    // without a row are skipped, and two glyphs of one character would put it in the string twice
    // and fail the comparison. The order is the search's own, so callers pass the result through
    // sorted().
    for (const QString &mj : defaultGlyphsContaining(db, picked)) {
        Statement st(db, "select ucsnum from mj where MJcode=:Val1");
        st.bind("Val1", mj);
        if (st.next())
            out += CodePointToText(char32_t(st.integer(0)));
    }
    return out;
}

// Sorts whole code points, not the UTF-16 units of the QString. A character beyond U+FFFF takes
// two units, and sorting units would tear such pairs apart.
QString sorted(QString s)
{
    auto cps = s.toUcs4();
    std::sort(cps.begin(), cps.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(cps.constData()), cps.size());
}
}

// The suite shares one fixture file, while each test opens its own connection and loads its own
// palette, so picks never carry over from one test to the next. The 2 given to load() is the least
// number of characters that must hold a component for it to be offered.
class PaletteOnFixture : public ::testing::Test {
protected:
    // Runs once for this suite and again for the derived PaletteNarrowing suite. The pointer is
    // set anew each time, after the earlier suite has deleted its own fixture.
    static void SetUpTestSuite() { fixture = new FixtureDb({"schema.sql", "palette.sql"}); }
    static void TearDownTestSuite() { delete fixture; }
    void SetUp() override
    {
        db.open(fixture->path());
        palette.load(db, 2);
    }
    static FixtureDb *fixture;
    // Declared before the palette, so it is destroyed after it.
    Database db;
    ComponentPalette palette;
};
FixtureDb *PaletteOnFixture::fixture = nullptr;

TEST_F(PaletteOnFixture, OffersComponentsOfEnoughCharactersByStrokesThenCodePoint)
{
    // 森 is held by itself alone; ⺀ has no stroke count; 氵 counts as 水.
    EXPECT_EQ(parts(palette), QStringLiteral("丁口寸木水可林"));
    // The groups must add up to the component list: 丁 has 2 strokes, 口寸 have 3, 木水 have 4, 可 has 5
    // and 林 has 8, which makes 1+2+2+1+1 = 7 components.
    std::vector<std::pair<int, int>> groups;
    for (const auto &g : palette.groups())
        groups.emplace_back(g.strokes, g.count);
    EXPECT_EQ(groups, (std::vector<std::pair<int, int>>{{2, 1}, {3, 2}, {4, 2}, {5, 1}, {8, 1}}));
    const auto &water = palette.components()[size_t(indexOf(palette, "水"))];
    // The forms are the other code points folded into 水, in ascending order. 水 itself is not among
    // them.
    EXPECT_EQ(water.forms, (std::vector<char32_t>{U'\u2F54', U'\u6C35'}));
    EXPECT_EQ(indexOf(palette, "氵"), indexOf(palette, "水"));
    EXPECT_EQ(possible(palette), parts(palette)) << "nothing is dimmed before a pick";
}

struct PickCase {
    const char *name;
    // A repeated entry asks for that many occurrences: 木 twice means a character holding at least
    // two.
    std::vector<const char *> picks;
    const char *left;     // the characters left, in code-point order
    const char *possible; // the components still possible
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PickCase. Failures then show the case name in place of raw bytes.
void PrintTo(const PickCase &c, std::ostream *os) { *os << c.name; }

class PaletteNarrowing : public PaletteOnFixture, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PaletteNarrowing, LeavesTheCharactersHoldingEveryPickAndDimsTheRest)
{
    const PickCase &c = GetParam();
    // A refused pick ends the case at once, because the expectations below hold only for the full
    // list of picks.
    for (const char *p : c.picks)
        ASSERT_TRUE(palette.pick(indexOf(palette, p))) << p;
    EXPECT_EQ(characters(palette.candidates()), QString::fromUtf8(c.left));
    EXPECT_EQ(possible(palette), QString::fromUtf8(c.possible));
    // The grid shows the component search's list of the same picks.
    EXPECT_EQ(sorted(searched(db, palette.pickedParts())), QString::fromUtf8(c.left));
}

// A character counts as holding itself, so 木 is still left after one pick of 木. After two, 村 drops
// out with its single 木 and takes 寸 with it. After three only 森 is left: a fourth 木 is impossible,
// but 林 can still be picked because 森 holds it as well.
INSTANTIATE_TEST_SUITE_P(Fixture, PaletteNarrowing,
                         ::testing::Values(PickCase{"Tree", {"木"}, "木村林森", "寸木林"},
                                           PickCase{"TreeTwice", {"木", "木"}, "林森", "木林"},
                                           PickCase{"TreeThrice", {"木", "木", "木"}, "森", "林"},
                                           PickCase{"TreeAndInch", {"木", "寸"}, "村", ""},
                                           PickCase{"Water", {"水"}, "水河", "丁口可"},
                                           PickCase{"WaterAndCan", {"水", "可"}, "河", "丁口"},
                                           PickCase{"Grove", {"林"}, "林森", "木"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PaletteOnFixture, RefusesAComponentThatCannotOccurWithThePicks)
{
    ASSERT_TRUE(palette.pick(indexOf(palette, "木")));
    // No character left after 木 also holds 水. The refusal must leave the palette as it was, with
    // one pick and the same four candidates.
    EXPECT_FALSE(palette.pick(indexOf(palette, "水")));
    EXPECT_EQ(palette.picks().size(), 1u);
    EXPECT_EQ(characters(palette.candidates()), QStringLiteral("木村林森"));
}

TEST_F(PaletteOnFixture, RemovingPicksWidensAgain)
{
    for (const char *p : {"木", "木"})
        palette.pick(indexOf(palette, p));
    EXPECT_EQ(characters(palette.candidates()), QStringLiteral("林森"));
    // The argument is a position in the list of picks, not a component index. One 木 remains, which
    // brings back 木 and 村.
    palette.removePick(0);
    EXPECT_EQ(characters(palette.candidates()), QStringLiteral("木村林森"));
    // 寸 was impossible while two 木 were picked, so this also shows that removing a pick makes
    // components possible again.
    ASSERT_TRUE(palette.pick(indexOf(palette, "寸")));
    EXPECT_EQ(characters(palette.candidates()), QStringLiteral("村"));
    palette.removeLast();
    EXPECT_EQ(characters(palette.candidates()), QStringLiteral("木村林森"));
    palette.clear();
    // Without picks there are no candidates at all, rather than every character, although every
    // component can be picked.
    EXPECT_TRUE(palette.candidates().empty());
    EXPECT_EQ(possible(palette), parts(palette));
}

TEST_F(PaletteOnFixture, PicksGoToTheSearchAsTypedComponentsWithCounts)
{
    // The two 木 are not picked in a row, yet they must merge into one entry with count 2, placed
    // where 木 was first picked.
    for (const char *p : {"木", "林", "木"})
        ASSERT_TRUE(palette.pick(indexOf(palette, p))) << p;
    const auto picked = palette.pickedParts();
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0].part, QStringLiteral("木"));
    EXPECT_EQ(picked[0].count, 2);
    EXPECT_EQ(picked[1].part, QStringLiteral("林"));
    EXPECT_EQ(picked[1].count, 1);
    EXPECT_EQ(characters(palette.candidates()), QStringLiteral("林森"));
}

// Stroke counts no character has are left out: never a group headed by a
// count cut to a negative number.
TEST(PaletteOnCraftedFile, StrokeCountsBeyondAnyCharacterAreLeftOut)
{
    // The first value is one more than a 32-bit int can hold and would be cut to -2147483648; the
    // second, the largest 64-bit integer, would be cut to -1. The last two are out of range
    // without any cutting.
    for (const char *strokes : {"2147483648", "9223372036854775807", "-3", "0"}) {
        // The update comes after the fixture's data, so it overwrites every row of partstroke.
        // Each value gets a new file.
        FixtureDb fixture{FixtureText("schema.sql") + FixtureText("palette.sql")
                          + QStringLiteral("update partstroke set strokes=%1;").arg(QLatin1String(strokes))};
        Database db;
        db.open(fixture.path());
        ComponentPalette palette;
        palette.load(db, 2);
        // Only 丁 disappears, so it alone among the offered components depends on partstroke for
        // its stroke count.
        EXPECT_EQ(parts(palette), QStringLiteral("口寸木水可林")) << strokes;
        for (const auto &g : palette.groups())
            EXPECT_GT(g.strokes, 0) << strokes;
    }
}

// Tables of the format's version that are missing or hold text: one error
// that says the file is not as built (and so how to get one that is).
TEST(PaletteOnCraftedFile, AMissingOrTextStrokeTableIsAFileNotAsBuilt)
{
    // The last change puts text into the stroke count of 口 (U+53E3) in mj, so both sources of
    // stroke counts are covered.
    for (const char *change : {"drop table partstroke;", "update partstroke set strokes='two';",
                               "update mj set kakusu='three' where ucs='U+53E3';"}) {
        FixtureDb fixture{FixtureText("schema.sql") + FixtureText("palette.sql") + QString::fromUtf8(change)};
        Database db;
        db.open(fixture.path());
        ComponentPalette palette;
        try {
            palette.load(db, 2);
            // Records the failure without leaving the test, so the remaining changes are still
            // tried.
            ADD_FAILURE() << "no error for " << change;
        } catch (const DbError &e) {
            EXPECT_TRUE(e.damagedFile()) << change;
            // Only the start of the message is compared. The 5 in it is the format version, so
            // this text has to change together with that version.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("部品の表が，この版 (5) のデータベースの形になっていません")))
                << e.message().toStdString();
            EXPECT_TRUE(db.describe(e).contains(QStringLiteral("作り直す"))) << db.describe(e).toStdString();
        }
    }
}

TEST(PaletteOnOlderFile, OffersNothingWithoutComponentTablesByCodePoint)
{
    FixtureDb fixture({"schema.sql", "search.sql", "addresses.sql"});
    Database db;
    db.open(fixture.path());
    ComponentPalette palette;
    // An older file is not an error: load() returns normally and leaves the palette empty, unlike
    // the damaged files above.
    palette.load(db);
    EXPECT_TRUE(palette.components().empty());
    // Index 0 is already out of range in an empty palette, and pick() has to refuse it.
    EXPECT_FALSE(palette.pick(0));
}

// ---- the full database ----

class PaletteOnFullDatabase : public ::testing::Test {
protected:
    // Opens and loads once for the whole suite. Without a built database both pointers stay null,
    // which SetUp() uses as the sign to skip.
    static void SetUpTestSuite()
    {
        const QString path = FullDatabasePath();
        if (path.isEmpty())
            return;
        db = new Database;
        db->open(path);
        palette = new ComponentPalette;
        palette->load(*db);
    }
    static void TearDownTestSuite()
    {
        delete palette;
        delete db;
    }
    void SetUp() override
    {
        // The skip returns from SetUp() before the null palette is used, and GoogleTest then does
        // not run the test body.
        if (!db)
            GTEST_SKIP() << "default database not built";
        // The palette is shared by the tests of the suite, so picks left by the one before must go
        // first.
        palette->clear();
    }
    static Database *db;
    static ComponentPalette *palette;
};
Database *PaletteOnFullDatabase::db = nullptr;
ComponentPalette *PaletteOnFullDatabase::palette = nullptr;

TEST_F(PaletteOnFullDatabase, OffersARadicalTableSizedSetWithFullFormsOnce)
{
    const auto &cs = palette->components();
    EXPECT_GT(cs.size(), 250u);
    EXPECT_LT(cs.size(), 600u);
    for (const char *side : {"氵", "扌", "艹", "亻", "釒", "忄", "辶"})
        EXPECT_GE(indexOf(*palette, side), 0) << side << " is offered through its full form";
    for (const char *full : {"水", "手", "艸", "人", "金", "心", "辵", "木", "口", "日"})
        EXPECT_TRUE(parts(*palette).contains(QString::fromUtf8(full))) << full;
    // 氵 can be looked up, as checked above, but is not listed as a component of its own.
    EXPECT_FALSE(parts(*palette).contains(QStringLiteral("氵")));
    EXPECT_EQ(palette->groups().front().strokes, 1);
    // Strictly ascending by strokes and then by code point, which also rules out the same
    // component appearing twice with one stroke count.
    for (size_t i = 1; i < cs.size(); ++i)
        ASSERT_TRUE(std::tie(cs[i - 1].strokes, cs[i - 1].part) < std::tie(cs[i].strokes, cs[i].part));
}

struct FullCase {
    const char *name;
    std::vector<const char *> picks;
    const char *finds;      // characters among those left
    const char *dims;       // components that are no longer possible
    const char *stays;      // components still possible
};
void PrintTo(const FullCase &c, std::ostream *os) { *os << c.name; }

class PaletteOnFullDatabaseCases : public PaletteOnFullDatabase, public ::testing::WithParamInterface<FullCase> {};

TEST_P(PaletteOnFullDatabaseCases, NarrowsAsTheComponentSearchDoes)
{
    const FullCase &c = GetParam();
    for (const char *p : c.picks)
        ASSERT_TRUE(palette->pick(indexOf(*palette, p))) << p;
    const QString left = characters(palette->candidates());
    // The case names only some of the characters that must be left. The complete list is checked
    // against the search at the end.
    for (char32_t ch : QString::fromUtf8(c.finds).toUcs4())
        EXPECT_TRUE(left.contains(CodePointToText(ch))) << "finds " << CodePointToText(ch).toStdString();
    for (char32_t ch : QString::fromUtf8(c.dims).toUcs4())
        EXPECT_FALSE(palette->possible(palette->indexOf(ch))) << "dims " << CodePointToText(ch).toStdString();
    for (char32_t ch : QString::fromUtf8(c.stays).toUcs4())
        EXPECT_TRUE(palette->possible(palette->indexOf(ch))) << "keeps " << CodePointToText(ch).toStdString();
    // Only the search's result is sorted, so the palette's candidates must already be in
    // code-point order.
    EXPECT_EQ(sorted(searched(*db, palette->pickedParts())), left);
}

// Side forms such as 氵 and 艹 are picked through their full forms. An empty string adds no check of
// its own: for 馬 with 鳥, both picks must still be accepted and the palette must agree with the
// search.
INSTANTIATE_TEST_SUITE_P(
    Full, PaletteOnFullDatabaseCases,
    ::testing::Values(FullCase{"GoldSame", {"金", "同"}, "銅", "", ""},
                      FullCase{"WaterCan", {"氵", "可"}, "河", "", ""},
                      FullCase{"DogGood", {"犭", "良"}, "狼", "", ""},
                      FullCase{"ClothesFruit", {"衤", "果"}, "裸", "", ""},
                      FullCase{"GrassCan", {"艹", "可"}, "苛", "", ""},
                      FullCase{"RainField", {"雨", "田"}, "電", "", ""},
                      FullCase{"TreeThrice", {"木", "木", "木"}, "森糜", "", ""},
                      FullCase{"KingSee", {"王", "見"}, "現", "", ""},
                      FullCase{"DoorAxe", {"户", "斤"}, "所", "", ""},
                      FullCase{"WheatFace", {"麦", "面"}, "麺麵", "", ""},
                      FullCase{"HorseAndBird", {"馬", "鳥"}, "", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PaletteOnFullDatabase, ComponentsThatNeverMeetAreDimmed)
{
    ASSERT_TRUE(palette->pick(indexOf(*palette, "金")));
    ASSERT_TRUE(palette->pick(indexOf(*palette, "同")));
    // 銅 and its kin hold neither 雨 nor 馬.
    EXPECT_FALSE(palette->possible(indexOf(*palette, "雨")));
    EXPECT_FALSE(palette->possible(indexOf(*palette, "馬")));
    size_t dimmed = 0;
    for (size_t i = 0; i < palette->components().size(); ++i)
        dimmed += !palette->possible(int(i));
    // More than half of the components must be dimmed; with 301 offered, that means at least 151.
    EXPECT_GT(dimmed, palette->components().size() / 2);
}
