// The MJ shrink map as the database keeps it, and texts reduced with it.
#include "database.h"
#include "fixturedb.h"
#include "shrinkmap.h"
#include "shrinktext.h"
#include "targetset.h"

#include <gtest/gtest.h>

namespace {
// Converts one code point at a time by the string's own length, with no need of a terminating
// zero.
std::string u8(const std::u32string &s)
{
    std::string out;
    for (char32_t c : s) {
        const QString q = QString::fromUcs4(&c, 1);
        out += q.toStdString();
    }
    return out;
}

// Database and index are built once per suite and shared, so tests must only read them. Conversion
// derives from this class and is a suite of its own, for which the set-up runs again.
class ShrinkFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The order matters: the database opens the fixture's path, and the index is loaded from
        // the open database. shrinkmap.sql is the script that the tests of an older database leave
        // out.
        fixture = new FixtureDb({"schema.sql", "search.sql", "addresses.sql", "shrinkmap.sql"});
        db = new Database;
        db->open(fixture->path());
        index = new ShrinkIndex(loadShrinkIndex(*db));
    }
    static void TearDownTestSuite()
    {
        // Reverse order of creation, so the connection is gone before the fixture whose path it
        // opened.
        delete index;
        delete db;
        delete fixture;
    }
    static FixtureDb *fixture;
    static Database *db;
    static ShrinkIndex *index;
};
FixtureDb *ShrinkFixture::fixture = nullptr;
Database *ShrinkFixture::db = nullptr;
ShrinkIndex *ShrinkFixture::index = nullptr;

// The four sets are built on the first call and live until the program ends, so tests may keep the
// references they get.
const TargetSet &setOf(TargetKind kind)
{
    static const TargetSet x0208(TargetKind::X0208), x0213(TargetKind::X0213), ucs(TargetKind::Ucs),
        bmp(TargetKind::UcsBmp);
    switch (kind) {
    case TargetKind::X0208: return x0208;
    case TargetKind::X0213: return x0213;
    case TargetKind::Ucs: return ucs;
    case TargetKind::UcsBmp: return bmp;
    }
    return ucs;
}
} // namespace

TEST_F(ShrinkFixture, RowsOfAGlyphInTheMapsOrderWithTableCodeRankAndHops)
{
    EXPECT_TRUE(hasShrinkMap(*db));
    const std::vector<ShrinkRow> rows = shrinkRowsOfGlyph(*db, QStringLiteral("MJ026190"));
    // The third field packs the JIS code as plane * 10000 + row * 100 + cell: 17821 is 1-78-21 and
    // 14253 is 1-42-53. Rank and hops follow, with 0 where the table gives none.
    const std::vector<ShrinkRow> expected{{ShrinkTable::JisInclusion, U'邉', 17821, 0, 0},
                                          {ShrinkTable::KosekiParent, U'辺', 14253, 0, 1},
                                          {ShrinkTable::KosekiParent, U'邊', 17820, 0, 1}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(JisCodeText(rows[1].x0213), "1-42-53");
    EXPECT_EQ(shrinkRowsOfGlyph(*db, QStringLiteral("MJ059399")).at(0).rank, 2);
    // A glyph without rows and a code without the "MJ" prefix both give an empty list, so callers
    // can't tell the two apart by the result.
    EXPECT_TRUE(shrinkRowsOfGlyph(*db, QStringLiteral("MJ030303")).empty());
    EXPECT_TRUE(shrinkRowsOfGlyph(*db, QStringLiteral("26190")).empty());
}

TEST_F(ShrinkFixture, ReverseListsEveryGlyphReducingToACharacterByTable)
{
    // The lookup goes over the whole map, not just the default tables: MJ026191 is listed through
    // Dictionaries, which DefaultShrinkTables leaves out.
    const auto to = glyphsReducingTo(*db, U'辺');
    ASSERT_EQ(to.size(), 2u);
    EXPECT_EQ(to[0].mjCode, QStringLiteral("MJ026190"));
    EXPECT_EQ(to[0].row.table, ShrinkTable::KosekiParent);
    EXPECT_EQ(to[1].mjCode, QStringLiteral("MJ026191"));
    EXPECT_EQ(to[1].row.table, ShrinkTable::Dictionaries);
    const auto same = glyphsReducingTo(*db, U'邉');
    ASSERT_EQ(same.size(), 2u);
    EXPECT_EQ(same[0].mjCode, QStringLiteral("MJ026190")); // code-point order within a table
    EXPECT_EQ(same[1].mjCode, QStringLiteral("MJ026191"));
    EXPECT_TRUE(glyphsReducingTo(*db, U'木').empty());
}

TEST(ShrinkMapOnAnOlderDatabase, AnswersNothingAndTheNoticeAsksForARebuild)
{
    // Without shrinkmap.sql each lookup has to answer with nothing instead of failing on the
    // missing map, so callers need no check of their own beforehand.
    FixtureDb old({"schema.sql", "search.sql", "addresses.sql"});
    Database db;
    db.open(old.path());
    EXPECT_FALSE(hasShrinkMap(db));
    EXPECT_TRUE(shrinkRowsOfGlyph(db, QStringLiteral("MJ026190")).empty());
    EXPECT_TRUE(glyphsReducingTo(db, U'辺').empty());
    EXPECT_TRUE(loadShrinkIndex(db).rows.empty());
}

TEST(TargetSets, HoldTheCharactersTheirStandardsDefine)
{
    const TargetSet &x0208 = setOf(TargetKind::X0208), &x0213 = setOf(TargetKind::X0213);
    ASSERT_TRUE(x0208.ok());
    ASSERT_TRUE(x0213.ok());
    EXPECT_EQ(x0208.singleCount(), 128u + 6879u);
    EXPECT_EQ(x0208.pairCount(), 0u);
    // X0213 has 25 characters that take two code points in Unicode. They count as pairs, which
    // leaves 128 + 11233 - 25 = 11336 single code points.
    EXPECT_EQ(x0213.singleCount() + x0213.pairCount(), 128u + 11233u);
    EXPECT_EQ(x0213.pairCount(), 25u);
    struct Case {
        char32_t cp;
        bool in0208, in0213;
    };
    // Covers near misses: 〜 is in both sets but ～ in X0213 only, halfwidth U+FF71 is in neither,
    // and a variation selector such as U+E010F is never held by itself.
    const Case cases[] = {
        {U'A', true, true},      {U'\n', true, true},     {U'邉', true, true},   {U'辺', true, true},
        {U'〜', true, true},     {U'～', false, true},    {U'①', false, true},   {0x20B9F, false, true},
        {U'俱', false, true},    {0xFF71, false, false},  {0x2B9E4, false, false}, {0xE010F, false, false},
        {U'鷗', false, true},    {U'é', false, true},     {U'髙', false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(x0208.holds(c.cp), c.in0208) << std::hex << unsigned(c.cp);
        EXPECT_EQ(x0213.holds(c.cp), c.in0213) << std::hex << unsigned(c.cp);
    }
    // U+309A is held only after a base with which it forms a pair of X0213: か does, あ does not.
    EXPECT_TRUE(x0213.holdsAfter(U'か', 0x309A));
    EXPECT_FALSE(x0213.holdsAfter(U'あ', 0x309A));
    EXPECT_TRUE(setOf(TargetKind::Ucs).holds(0x2B9E4));
    // Even the full UCS set refuses variation selectors, which is why a selector gets dropped when
    // reducing to it. The BMP set also refuses code points above U+FFFF, such as U+2B9E4.
    EXPECT_FALSE(setOf(TargetKind::Ucs).holds(0xFE00));
    EXPECT_FALSE(setOf(TargetKind::UcsBmp).holds(0x2B9E4));
    EXPECT_TRUE(setOf(TargetKind::UcsBmp).holds(U'邉'));
}

struct ConversionCase {
    const char *name;
    TargetKind target;
    const char *tables; // nullptr: the default list
    std::u32string input;
    std::u32string output;
    // Per report row: line:column, MJ code or "-", target or "-", table key or the reason.
    std::vector<std::string> report;
};
// Makes a failing case print its name; GoogleTest would otherwise dump the struct's bytes.
void PrintTo(const ConversionCase &c, std::ostream *os) { *os << c.name; }

// Joins the shared database and index with the case parameter, so each case runs against the same
// map.
class Conversion : public ShrinkFixture, public ::testing::WithParamInterface<ConversionCase> {};

namespace {
// Short keys keep the expected reports independent of the wording in the TSV. The switch has no
// default, so compilers can warn about a new reason, and "?" matches no expected line.
const char *reasonKey(Unresolved u)
{
    switch (u) {
    case Unresolved::NoGlyph: return "no-glyph";
    case Unresolved::NoRow: return "no-row";
    case Unresolved::NoTargetInTables: return "no-target";
    case Unresolved::LoneSelector: return "lone-selector";
    case Unresolved::SelectorAfterNonIdeograph: return "selector-after-non-ideograph";
    case Unresolved::UnknownSequence: return "unknown-sequence";
    }
    return "?";
}
}

TEST_P(Conversion, ReducesWhatTheSetCannotHoldAndReportsEachCharacter)
{
    const ConversionCase &c = GetParam();
    // value() throws on a list that doesn't parse, so a mistyped table name fails its case.
    const auto tables = c.tables ? ParseTableList(c.tables).value() : DefaultShrinkTables();
    auto r = ShrinkText(u8(c.input), *index, setOf(c.target), tables);
    ASSERT_TRUE(std::holds_alternative<ShrinkResult>(r));
    const ShrinkResult &result = std::get<ShrinkResult>(r);
    EXPECT_EQ(result.text, u8(c.output));
    std::vector<std::string> report;
    bool unresolved = false;
    for (const ShrinkReportRow &row : result.rows) {
        // Builds one compact line per report row, such as "1:1 MJ026190 辺 koseki +邊": place,
        // glyph, target, table key, then the other targets that were not chosen.
        std::string line = std::to_string(row.line) + ":" + std::to_string(row.column) + " " +
                           (row.mj ? MjCodeText(row.mj).toStdString() : "-") + " ";
        if (row.chosen) {
            line += u8(std::u32string(1, row.chosen->target)) + " " + ShrinkTableKey(row.chosen->table);
            for (const ShrinkRow &o : row.others)
                line += " +" + u8(std::u32string(1, o.target));
        } else {
            // The reason is read only when there is no chosen row; a report row has to carry one
            // or the other.
            line += std::string("- ") + reasonKey(*row.unresolved);
            unresolved = true;
        }
        report.push_back(line);
    }
    EXPECT_EQ(report, c.report);
    EXPECT_EQ(result.complete(), !unresolved);
}

// Columns count code points, selectors included: in 邉, U+E01EF, 邉, U+E010F, U+E0100 the second 邉
// is at column 3 and the stray selector at 5. A selector after a non-ideograph is reported at its
// base, so 1:2 and not 1:3. A leading byte order mark takes no column: the 邉 after it is at 1:1.
INSTANTIATE_TEST_SUITE_P(
    ShrinkText, Conversion,
    ::testing::Values(
        ConversionCase{"AHeldTextStaysAsItIs", TargetKind::X0208, nullptr, U"渡辺 邉 abc\n", U"渡辺 邉 abc\n", {}},
        ConversionCase{"SelectorDroppedByJisInclusionFirst", TargetKind::X0213, nullptr, U"渡邉\U000E010F",
                       U"渡邉", {"1:2 MJ026190 邉 jis"}},
        // 邉 is a level-2 kanji of JIS X 0208 (78-21): inclusion holds it there too
        ConversionCase{"JisInclusionAlsoHoldsInX0208", TargetKind::X0208, nullptr, U"邉\U000E010F", U"邉",
                       {"1:1 MJ026190 邉 jis"}},
        ConversionCase{"KosekiTableFirstTakesTheFirstOfEqualHops", TargetKind::X0208, "koseki,jis",
                       U"邉\U000E010F", U"辺", {"1:1 MJ026190 辺 koseki +邊"}},
        ConversionCase{"BestRankWinsOverTheMapsOrder", TargetKind::UcsBmp, nullptr, U"\U0002B9E4\U000E0100",
                       U"河", {"1:1 MJ059399 河 582-2 +村"}},
        ConversionCase{"AnalogyOnlyWhenAsked", TargetKind::X0213, "jis,analogy", U"\U0002B9E4\U000E0100", U"丁",
                       {"1:1 MJ059399 丁 analogy"}},
        ConversionCase{"NoRowOfTheChosenTablesInTheSet", TargetKind::X0213, "jis", U"\U0002B9E4\U000E0100",
                       U"\U0002B9E4\U000E0100", {"1:1 MJ059399 - no-target"}},
        ConversionCase{"AGlyphWithoutRowsStays", TargetKind::Ucs, nullptr, U"逸\U000E0107",
                       U"逸\U000E0107", {"1:1 MJ030303 - no-row"}},
        ConversionCase{"ACompatibilityIdeographIsItsGlyph", TargetKind::X0208, nullptr, U"\uFA67", U"\uFA67",
                       {"1:1 MJ030303 - no-row"}},
        ConversionCase{"ACharacterOfNoGlyph", TargetKind::X0208, nullptr, U"雪☃", U"雪☃", {"1:2 - - no-glyph"}},
        ConversionCase{"SelectorsThatBelongToNothing", TargetKind::Ucs, nullptr,
                       U"\U000E0100a\U000E0100\n邉\U000E01EF邉\U000E010F\U000E0100",
                       U"\U000E0100a\U000E0100\n邉\U000E01EF邉\U000E0100",
                       {"1:1 - - lone-selector", "1:2 - - selector-after-non-ideograph", "2:1 - - unknown-sequence",
                        "2:3 MJ026190 邉 jis", "2:5 - - lone-selector"}},
        ConversionCase{"CombiningPairOfX0213", TargetKind::X0213, nullptr, U"か\u309A\u309A", U"か\u309A\u309A",
                       {"1:3 - - no-glyph"}},
        ConversionCase{"ByteOrderMarkKept", TargetKind::X0208, nullptr, U"\uFEFF邉\U000E0119", U"\uFEFF邉",
                       {"1:1 MJ026191 邉 jis"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ShrinkFixture, InputThatIsNotUtf8GivesItsPlaceAndNoText)
{
    struct Case {
        std::string input;
        size_t offset;
        int line;
    };
    const Case cases[] = {
        {"ab\xE9\x82", 2, 1},            // cut short
        {"a\n\n\xC0\xAF", 3, 3},         // overlong
        {"\xED\xA0\x80", 0, 1},          // surrogate
        {"\xF4\x90\x80\x80", 0, 1},      // above U+10FFFF
        {"\xE9\x82\x89\xFF", 3, 1},      // no UTF-8 byte
        {"\xE9\x82\x89\x80", 3, 1},      // lone continuation
    };
    for (const Case &c : cases) {
        const auto r = ShrinkText(c.input, *index, setOf(TargetKind::X0208), DefaultShrinkTables());
        // The result is either a text or an error, so a text with bad input can't come back half
        // reduced.
        ASSERT_TRUE(std::holds_alternative<InvalidUtf8>(r)) << c.offset;
        EXPECT_EQ(std::get<InvalidUtf8>(r).offset, c.offset);
        EXPECT_EQ(std::get<InvalidUtf8>(r).line, c.line);
    }
}

TEST_F(ShrinkFixture, ReportHasOneRowPerCharacterWithEveryColumn)
{
    // The snowman lands in column 3 because the selector takes column 2. Rank 0 is written as an
    // empty cell, and an unresolved row still has all twelve columns, with those from mj to others
    // empty.
    const auto r = ShrinkText(u8(U"邉\U000E010F☃"), *index, setOf(TargetKind::X0208), *ParseTableList("koseki"));
    const std::string tsv = ReportTsv(std::get<ShrinkResult>(r));
    EXPECT_EQ(tsv, "line\tcolumn\tsequence\tmj\ttarget\ttarget_ucs\ttarget_x0213\ttable\trank\thops\tothers\tstatus\n"
                   "1\t1\tU+9089 U+E010F\tMJ026190\t辺\tU+8FBA\t1-42-53\t戸籍統一文字情報 親字・正字\t\t1\t"
                   "邊 U+908A 1-78-20 hops 1\tchanged\n"
                   "1\t3\tU+2603\t\t\t\t\t\t\t\t\tunresolved: no MJ glyph stands for this character\n");
}

TEST(ShrinkTableList, NamesAndGroupsInTheOrderGivenEachOnce)
{
    using T = ShrinkTable;
    EXPECT_EQ(DefaultShrinkTables(), (std::vector<T>{T::JisInclusion, T::Notice582First, T::Notice582Second,
                                                     T::KosekiParent, T::Circular2842Zoku, T::Circular2842Betsu,
                                                     T::Circular2842Plain, T::Notice5202}));
    EXPECT_EQ(ParseTableList("all")->size(), 10u);
    // "582" stands for both of its tables, and the second "koseki" is ignored, so a table keeps
    // the place of its first mention.
    EXPECT_EQ(*ParseTableList("koseki,582,koseki,jis"),
              (std::vector<T>{T::KosekiParent, T::Notice582First, T::Notice582Second, T::JisInclusion}));
    // A group fills in after what is already listed: Analogy stays first and the eight default
    // tables follow in their own order.
    EXPECT_EQ(*ParseTableList("analogy,default"),
              (std::vector<T>{T::Analogy, T::JisInclusion, T::Notice582First, T::Notice582Second, T::KosekiParent,
                              T::Circular2842Zoku, T::Circular2842Betsu, T::Circular2842Plain, T::Notice5202}));
    // One bad name refuses the whole list, and so do a trailing comma and a name in capitals; no
    // part of the list is used.
    for (const char *bad : {"", "jis,", "JIS", "koseki,nothing", "582-3"})
        EXPECT_FALSE(ParseTableList(bad)) << bad;
    // Each table's key has to parse back to that table alone, so a new table needs a key that the
    // parser knows and that isn't a group's name.
    for (T t : AllShrinkTables())
        EXPECT_EQ(*ParseTableList(ShrinkTableKey(t)), std::vector<T>{t});
}
